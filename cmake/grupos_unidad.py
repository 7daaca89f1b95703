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

A file-scope helper that no header its source includes mentions, and that another source
of its batch also declares, is renamed for its own source ("#define prepara
prepara_tst_x" before the source, "#undef" after), so the many sources with a "prepara"
still share a batch. The system headers of a batch are read first, so no
renaming reaches them.

    grupos_unidad.py [--libreria] --lotes CARPETA LOTE CACHE FUENTE...
        writes CARPETA/loteK.cpp, one source per batch, and prints their paths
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
# "class X;": it declares a class another declaration defines; it meets nothing.
DECLARACION_ADELANTADA = re.compile(r'\s*(?:template\s*<[^;{]*>\s*)?(?:class|struct|union)\s+\w+\s*$')


def fin_de_llaves(codigo, i):
    """Where the braces opened just before i close (the end of the text when they do not)."""
    nivel = 1
    while nivel:
        m = LLAVES.search(codigo, i)
        if not m:
            return len(codigo)
        nivel += 1 if m.group() == '{' else -1
        i = m.end()
    return i


def nombres_de(texto):
    """Names declared at namespace scope, and the macros defined."""
    codigo, directivas = sin_comentarios(texto)
    nombres = set()
    for d in directivas:
        m = re.match(r'#\s*define\s+(\w+)', d)
        if m and not m.group(1).startswith('VELMOR_'):
            nombres.add(m.group(1))
    ambitos = []  # True: namespace
    inicio, i = 0, 0
    while True:
        m = SIGNOS.search(codigo, i)
        if not m:
            break
        c, pos = m.group(), m.start()
        sentencia = codigo[inicio:pos]
        i = pos + 1
        if c == '{' and sentencia.count('(') > sentencia.count(')'):
            # Braces inside parentheses (a default argument "= {}", a braced value in a
            # call): part of the statement.
            i = fin_de_llaves(codigo, i)
            continue
        inicio = i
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
            i = inicio = fin_de_llaves(codigo, i)
        elif c == '}':
            if ambitos:
                ambitos.pop()
        elif all(ambitos) and not DECLARACION_ADELANTADA.match(sentencia):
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


INCLUDE_LOCAL = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
DIRECTAS = {}


def incluidas_directas(fuente, texto):
    """The project's headers a file includes itself, found as the compiler finds them."""
    carpetas = [os.path.dirname(fuente), SOPORTE, FUENTES] + PRUEBAS
    rutas = []
    for m in INCLUDE_LOCAL.finditer(texto):
        for carpeta in carpetas:
            ruta = os.path.normpath(os.path.join(carpeta, m.group(1)))
            if os.path.isfile(ruta):
                rutas.append(ruta)
                break
    return rutas


def cabeceras_locales(fuente, texto, hechas):
    """The project's headers a source includes, with those they include (each header's
    own includes read once a run)."""
    pendientes = incluidas_directas(fuente, texto)
    while pendientes:
        ruta = pendientes.pop()
        if ruta in hechas:
            continue
        hechas.add(ruta)
        if ruta not in DIRECTAS:
            with open(ruta, encoding='utf-8', errors='replace') as f:
                DIRECTAS[ruta] = incluidas_directas(ruta, f.read())
        pendientes += DIRECTAS[ruta]
    return hechas


def main():
    # CACHE keeps each file's names between runs.
    argumentos = sys.argv[1:]
    libreria = argumentos[:1] == ['--libreria']
    if libreria:
        argumentos = argumentos[1:]
    if argumentos[:1] != ['--lotes']:
        sys.exit(__doc__)
    carpeta, argumentos = argumentos[1], argumentos[2:]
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

    propios, renombrados, sistema = {}, {}, {}
    for fuente in fuentes:
        with open(fuente, encoding='utf-8', errors='replace') as f:
            texto = f.read()
        origenes = nombres_con_origen(fuente)
        cabeceras = sorted(cabeceras_locales(fuente, texto, set()))
        for cabecera in cabeceras:
            origenes |= nombres_con_origen(cabecera)
        propios[fuente] = {}
        for nombre, origen in origenes:
            propios[fuente].setdefault(nombre, set()).add(origen)
        renombrados[fuente], sistema[fuente] = a_renombrar(fuente, texto, cabeceras, propios[fuente])
    todos = {fuente: set(mios) for fuente, mios in propios.items()}
    for fuente, nombres in renombrados.items():
        for nombre in nombres:
            del propios[fuente][nombre]

    if libreria:
        grupos = agrupa_libreria(fuentes, propios, lote)
    else:
        grupos = agrupa_pruebas(fuentes, propios, lote)
    temporal = fichero_cache + '.tmp'
    with open(temporal, 'w', encoding='utf-8') as f:
        json.dump(cache, f)
    os.replace(temporal, fichero_cache)
    # Only what another source of the batch also declares is renamed.
    for miembros in grupos:
        for fuente in miembros:
            otros = set().union(*(todos[f] for f in miembros if f != fuente))
            renombrados[fuente] = [n for n in renombrados[fuente] if n in otros]
    for ruta in escribe_lotes(carpeta, grupos, renombrados, sistema):
        print(ruta)


IDENTIFICADOR = re.compile(r'\b[A-Za-z_]\w*')
DIRECTIVA = re.compile(r'^[ \t]*#[ \t]*(if|endif|include[ \t]*(<[^>\n]+>))', re.M)


def incluidas_del_sistema(texto):
    """The <...> headers a file includes outside any #if."""
    fuera, nivel = [], 0
    for m in DIRECTIVA.finditer(texto):
        if m.group(1).startswith('if'):
            nivel += 1
        elif m.group(1) == 'endif':
            nivel -= 1
        elif not nivel and m.group(2):
            fuera.append(m.group(2))
    return fuera


LEIDAS = {}


def cabecera_leida(ruta):
    """A header's identifiers and system headers, read once a run."""
    if ruta not in LEIDAS:
        with open(ruta, encoding='utf-8', errors='replace') as f:
            t = f.read()
        LEIDAS[ruta] = (set(IDENTIFICADOR.findall(t)), incluidas_del_sistema(t))
    return LEIDAS[ruta]


def a_renombrar(fuente, texto, cabeceras, mios):
    """The file-scope names of a source that can be renamed for it alone: declared by
    the source only, not a macro, not used as a member there, and mentioned by no header
    it includes (a header read first inside the source would be renamed with it). Also
    the system headers the source and those headers include."""
    codigo, directivas = sin_comentarios(texto)
    macros = {m.group(1) for d in directivas for m in [re.match(r'#\s*define\s+(\w+)', d)] if m}
    miembros = set(re.findall(r'(?:\.|->|::)\s*(\w+)', codigo))
    # moc names its tables after the class: a class with a meta-object keeps its name.
    miembros.update(re.findall(r'\b(?:class|struct)\s+(\w+)[^;{]*\{\s*Q_(?:OBJECT|GADGET)\b', codigo))
    vistos = set()
    sistema = incluidas_del_sistema(texto)
    for cabecera in cabeceras:
        identificadores, incluidas = cabecera_leida(cabecera)
        vistos |= identificadores
        sistema += incluidas
    nombres = sorted(n for n, origenes in mios.items()
                     if origenes == {fuente} and n not in macros and n not in miembros
                     and n not in vistos and n != 'main')
    return nombres, sistema


def escribe_lotes(carpeta, grupos, renombrados, sistema):
    """One source per batch; a file is written again only when its text changes."""
    os.makedirs(carpeta, exist_ok=True)
    rutas = []
    for k, miembros in enumerate(grupos):
        lineas = ['/* Generated by cmake/grupos_unidad.py. */']
        # What moc's output includes, then the system headers of every member.
        cabeceras = ['<memory>', '<QtCore/qmetatype.h>']
        for c in (c for fuente in miembros for c in sistema[fuente]):
            if c not in cabeceras:
                cabeceras.append(c)
        lineas += ['#include ' + c for c in cabeceras]
        for fuente in miembros:
            sufijo = re.sub(r'\W', '_', os.path.splitext(os.path.basename(fuente))[0])
            nombres = renombrados[fuente]
            lineas += ['#define %s %s_%s' % (n, n, sufijo) for n in nombres]
            lineas.append('#include "%s"' % fuente)
            lineas += ['#undef ' + n for n in nombres]
        texto = '\n'.join(lineas) + '\n'
        ruta = os.path.join(carpeta, 'lote%d.cpp' % k)
        try:
            with open(ruta, encoding='utf-8') as f:
                igual = f.read() == texto
        except OSError:
            igual = False
        if not igual:
            with open(ruta, 'w', encoding='utf-8') as f:
                f.write(texto)
        rutas.append(ruta)
    for nombre in os.listdir(carpeta):
        ruta = os.path.join(carpeta, nombre)
        if re.fullmatch(r'lote\d+\.cpp', nombre) and ruta not in rutas:
            os.remove(ruta)
    return rutas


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
