#!/usr/bin/env python3
"""Batches of sources compiled together (unity build) with no name in common.

The sources of one batch share one translation unit: their file-scope helpers (anonymous
namespaces, statics, macros) and the names of the test headers each one includes must not
meet a same name from another file of the batch, or the compiler would refuse them, or
worse, pick another file's overload. Files are put, in order, into the first batch where
none of their names comes from elsewhere.

A library's sources (--libreria) share the program's headers: there a name only the source
itself declares is its own helper, and meets no same name of another file of the batch,
from its source or its headers; a source with a using-directive is compiled alone.

    grupos_unidad.py [--libreria] LOTE CACHE FUENTE...   prints "grupo fuente" lines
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


# Comments, raw strings, strings and character literals, in the order they are tried.
LITERALES = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|R"([^(\s]*)\(.*?(?:\)\1"|\Z)|"(?:\\.|[^"\\])*(?:"|\Z)'
                       r"|'(?:\\.|[^'\\])*(?:'|\Z)", re.S)


def sin_comentarios(texto):
    """Comments and literals blanked; preprocessor lines returned apart."""
    def blanco(m):
        t = m.group()
        return '' if t.startswith('//') else ' ' if t.startswith('/*') else '""'
    lineas, directivas = [], []
    for linea in LITERALES.sub(blanco, texto).split('\n'):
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


SIGNOS = re.compile(r'[{};]')
LLAVES = re.compile(r'[{}]')


def nombres_de(texto):
    """Names declared at namespace scope, and the macros defined."""
    codigo, directivas = sin_comentarios(texto)
    nombres = set()
    for d in directivas:
        m = re.match(r'#\s*define\s+(\w+)', d)
        if m and not m.group(1).startswith('VELMOR_'):
            nombres.add(m.group(1))
    ambitos = []  # True: namespace
    inicio, i, n = 0, 0, len(codigo)
    while True:
        m = SIGNOS.search(codigo, i)
        if not m:
            break
        c, pos = m.group(), m.start()
        sentencia = codigo[inicio:pos]
        i = inicio = pos + 1
        if c == '{':
            es_ns = bool(re.search(r'(^|\s)namespace(\s+[\w:]+)?\s*$|extern\s+""\s*$', sentencia))
            if all(ambitos) and not es_ns:
                nombre = nombre_declarado(sentencia)
                if nombre:
                    nombres.add(nombre)
            if es_ns or not all(ambitos):
                ambitos.append(es_ns)
                continue
            # A body at namespace scope: skip it whole.
            nivel = 1
            while nivel:
                m = LLAVES.search(codigo, i)
                if not m:
                    i = n
                    break
                nivel += 1 if m.group() == '{' else -1
                i = m.end()
            inicio = i
        elif c == '}':
            if ambitos:
                ambitos.pop()
        elif all(ambitos):
            nombre = nombre_declarado(sentencia)
            if nombre:
                nombres.add(nombre)
    return nombres


RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOPORTE = os.path.join(RAIZ, 'tests', 'support')
FUENTES = os.path.join(RAIZ, 'src')
# Another folder's fixtures reach a test through its include directories.
PRUEBAS = sorted(os.path.join(RAIZ, 'tests', d) for d in os.listdir(os.path.join(RAIZ, 'tests'))
                 if os.path.isdir(os.path.join(RAIZ, 'tests', d)))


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
    # grupos_unidad.py [--libreria] LOTE CACHE FUENTE...: CACHE keeps each file's names
    # between runs.
    argumentos = sys.argv[1:]
    libreria = argumentos[:1] == ['--libreria']
    if libreria:
        argumentos = argumentos[1:]
    lote = int(argumentos[0])
    fichero_cache = argumentos[1]
    fuentes = argumentos[2:]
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

    if libreria:
        grupos = agrupa_libreria(fuentes, propios, lote)
    else:
        grupos = agrupa_pruebas(fuentes, propios, lote)
    temporal = fichero_cache + '.tmp'
    with open(temporal, 'w', encoding='utf-8') as f:
        json.dump(cache, f)
    os.replace(temporal, fichero_cache)
    for k, miembros in enumerate(grupos):
        for fuente in miembros:
            print(k, fuente)


def agrupa_libreria(fuentes, propios, lote):
    grupos = []  # [{fuentes, todos sus nombres, los propios de sus fuentes, cerrado}]
    for fuente in fuentes:
        mios = propios[fuente]
        suyos = {nombre for nombre, origenes in mios.items() if origenes == {fuente}}
        with open(fuente, encoding='utf-8', errors='replace') as f:
            aparte = bool(re.search(r'\busing\s+namespace\b', sin_comentarios(f.read())[0]))
        for g in grupos:
            if (not aparte and not g['cerrado'] and len(g['fuentes']) < lote
                    and not (suyos & g['todos']) and not (g['propios'] & mios.keys())):
                break
        else:
            g = {'fuentes': [], 'todos': set(), 'propios': set(), 'cerrado': aparte}
            grupos.append(g)
        g['fuentes'].append(fuente)
        g['todos'].update(mios)
        g['propios'].update(suyos)
    return [g['fuentes'] for g in grupos]


def agrupa_pruebas(fuentes, propios, lote):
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
    return [miembros for miembros, _ in grupos]


if __name__ == '__main__':
    main()
