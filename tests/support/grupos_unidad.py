#!/usr/bin/env python3
"""Batches of test sources compiled together (unity build) with no name in common.

The sources of one batch share one translation unit: their file-scope helpers (anonymous
namespaces, statics, macros) and the names of the test headers each one includes must not
meet a same name from another file of the batch, or the compiler would refuse them, or
worse, pick another file's overload. Files are put, in order, into the first batch where
none of their names comes from elsewhere.

    grupos_unidad.py LOTE CACHE FUENTE...   prints "grupo fuente" lines
"""
import json
import os
import re
import sys

PALABRAS = {
    'if', 'for', 'while', 'switch', 'return', 'sizeof', 'decltype', 'static_assert',
    'alignas', 'noexcept', 'operator', 'const', 'constexpr', 'static', 'inline', 'void',
    'int', 'bool', 'auto', 'char', 'double', 'long', 'unsigned', 'explicit', 'extern',
}


def sin_comentarios(texto):
    """Comments and literals blanked; preprocessor lines returned apart."""
    fuera = []
    i, n = 0, len(texto)
    while i < n:
        c = texto[i]
        if texto.startswith('//', i):
            j = texto.find('\n', i)
            i = n if j < 0 else j
        elif texto.startswith('/*', i):
            j = texto.find('*/', i + 2)
            i = n if j < 0 else j + 2
            fuera.append(' ')
        elif c == 'R' and texto.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', texto[i:])
            fin = texto.find(')' + m.group(1) + '"', i) if m else -1
            i = n if fin < 0 else fin + len(m.group(1)) + 2
            fuera.append('""')
        elif c in '"\'':
            j = i + 1
            while j < n and texto[j] != c:
                j += 2 if texto[j] == '\\' else 1
            i = j + 1
            fuera.append('""')
        else:
            fuera.append(c)
            i += 1
    lineas, directivas = [], []
    for linea in ''.join(fuera).split('\n'):
        if linea.lstrip().startswith('#'):
            directivas.append(linea.strip())
            lineas.append('')
        else:
            lineas.append(linea)
    return '\n'.join(lineas), directivas


def sin_plantillas(s):
    """Template arguments removed: 'std::function<void(int)> f' -> 'std::function f'."""
    fuera, nivel = [], 0
    for i, c in enumerate(s):
        if c == '<' and not s[:i].rstrip().endswith('operator'):
            nivel += 1
        elif c == '>' and nivel:
            nivel -= 1
        elif not nivel:
            fuera.append(c)
    return ''.join(fuera)


def nombre_declarado(sentencia):
    s = re.sub(r'\[\[[^\]]*\]\]', ' ', sentencia)
    s = re.sub(r'^\s*template\s*<.*?>\s*', '', s, flags=re.S)
    s = ' '.join(sin_plantillas(s).split())
    if not s or s.startswith(('namespace', 'using namespace', 'extern "')):
        return None
    m = re.match(r'(?:typedef\s.*\b(\w+)$)|(?:using\s+(\w+)\s*=)', s)
    if m:
        return m.group(1) or m.group(2)
    m = re.match(r'(?:\w+\s+)*(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)', s)
    if m and '(' not in s.split(m.group(1))[0]:
        return m.group(1)
    corte = re.search(r'[=({\[]', s)
    cabeza = s[:corte.start()] if corte else s.rstrip(';')
    m = re.search(r'(::\s*)?(~?\w+)\s*$', cabeza)
    if not m or m.group(1) or m.group(2) in PALABRAS:
        return None
    nombre = m.group(2)
    # Macros at file scope (QTEST_MAIN(...), Q_DECLARE_METATYPE(...)) declare nothing.
    if re.fullmatch(r'[A-Z][A-Z0-9_]*', nombre) and corte and corte.group() == '(':
        return None
    return nombre


def nombres_de(texto):
    """Names declared at namespace scope, and the macros defined."""
    codigo, directivas = sin_comentarios(texto)
    nombres = set()
    for d in directivas:
        m = re.match(r'#\s*define\s+(\w+)', d)
        if m and not m.group(1).startswith('VELMOR_'):
            nombres.add(m.group(1))
    ambitos = []  # True: namespace
    sentencia = []
    i, n = 0, len(codigo)
    while i < n:
        c = codigo[i]
        if c == '{':
            texto_s = ''.join(sentencia)
            es_ns = bool(re.search(r'(^|\s)namespace(\s+[\w:]+)?\s*$|extern\s+""\s*$', texto_s))
            if all(ambitos) and not es_ns:
                nombre = nombre_declarado(texto_s)
                if nombre:
                    nombres.add(nombre)
            if es_ns or not all(ambitos):
                ambitos.append(es_ns)
                sentencia = []
                i += 1
                continue
            # A body at namespace scope: skip it whole.
            nivel, j = 1, i + 1
            while j < n and nivel:
                nivel += {'{': 1, '}': -1}.get(codigo[j], 0)
                j += 1
            sentencia = []
            i = j
            continue
        if c == '}':
            if ambitos:
                ambitos.pop()
            sentencia = []
        elif c == ';':
            if all(ambitos):
                nombre = nombre_declarado(''.join(sentencia))
                if nombre:
                    nombres.add(nombre)
            sentencia = []
        else:
            sentencia.append(c)
        i += 1
    return nombres


SOPORTE = os.path.dirname(os.path.abspath(__file__))
FUENTES = os.path.normpath(os.path.join(SOPORTE, '..', '..', 'src'))
# Another folder's fixtures reach a test through its include directories.
PRUEBAS = sorted(os.path.join(os.path.dirname(SOPORTE), d) for d in os.listdir(os.path.dirname(SOPORTE))
                 if os.path.isdir(os.path.join(os.path.dirname(SOPORTE), d)))


def cabeceras_locales(fuente, texto, hechas):
    """The project's headers a source includes, with those they include."""
    carpetas = [os.path.dirname(fuente), SOPORTE, FUENTES] + PRUEBAS
    for m in re.finditer(r'^\s*#\s*include\s+"([^"]+)"', texto, re.M):
        for carpeta in carpetas:
            ruta = os.path.normpath(os.path.join(carpeta, m.group(1)))
            if os.path.isfile(ruta):
                if ruta not in hechas:
                    hechas.add(ruta)
                    with open(ruta, encoding='utf-8', errors='replace') as f:
                        cabeceras_locales(ruta, f.read(), hechas)
                break
    return hechas


def main():
    # grupos_unidad.py LOTE CACHE FUENTE...: CACHE keeps each file's names between runs.
    lote = int(sys.argv[1])
    fichero_cache = sys.argv[2]
    fuentes = sys.argv[3:]
    try:
        with open(fichero_cache, encoding='utf-8') as f:
            cache = json.load(f)
    except (OSError, ValueError):
        cache = {}

    def nombres_con_origen(ruta):
        st = os.stat(ruta)
        huella = [st.st_mtime_ns, st.st_size]
        if ruta not in cache or cache[ruta][0] != huella:
            with open(ruta, encoding='utf-8', errors='replace') as f:
                cache[ruta] = [huella, sorted(nombres_de(f.read()))]
        return {(nombre, ruta) for nombre in cache[ruta][1]}

    propios = {}
    for fuente in fuentes:
        with open(fuente, encoding='utf-8', errors='replace') as f:
            texto = f.read()
        origenes = nombres_con_origen(fuente)
        for cabecera in sorted(cabeceras_locales(fuente, texto, set())):
            origenes |= nombres_con_origen(cabecera)
        propios[fuente] = {}
        for nombre, origen in origenes:
            propios[fuente].setdefault(nombre, set()).add(origen)

    def del_programa(origenes):
        return all(o.startswith(FUENTES + os.sep) for o in origenes)

    def chocan(nombre, mios, vistos):
        """The program's own headers never clash with each other; a test's names clash
        with any same name from elsewhere."""
        if nombre not in vistos or vistos[nombre] == mios:
            return False
        return not (del_programa(mios) and del_programa(vistos[nombre]))

    grupos = []  # [(fuentes, {nombre: origenes})]
    for fuente in fuentes:
        mios = propios[fuente]
        for miembros, vistos in grupos:
            if len(miembros) < lote and not any(
                    chocan(nombre, origenes, vistos) for nombre, origenes in mios.items()):
                break
        else:
            miembros, vistos = [], {}
            grupos.append((miembros, vistos))
        miembros.append(fuente)
        for nombre, origenes in mios.items():
            vistos[nombre] = vistos.get(nombre, set()) | origenes
    temporal = fichero_cache + '.tmp'
    with open(temporal, 'w', encoding='utf-8') as f:
        json.dump(cache, f)
    os.replace(temporal, fichero_cache)
    for k, (miembros, _) in enumerate(grupos):
        for fuente in miembros:
            print(k, fuente)


if __name__ == '__main__':
    main()
