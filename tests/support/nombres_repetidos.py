#!/usr/bin/python3
"""The test programs of a folder share one executable: two different definitions of one
name (an inline helper of two fixtures, say) would be merged silently by the linker.
Lists every such name, from the sizes the objects give it, and fails when there is one."""
import collections, concurrent.futures, functools, glob, os, subprocess, sys

build = sys.argv[1]
malos = 0


@functools.lru_cache(maxsize=None)
def definidos(objeto):
    """(mangled name, size) of the program's own names an object or archive defines."""
    salida = subprocess.run(["nm", "-S", "--defined-only", objeto], capture_output=True, text=True).stdout
    r = []
    for linea in salida.splitlines():
        p = linea.split()
        if len(p) == 4 and p[2] in "TWV" and p[3].startswith(("_ZN6velmor", "_ZNK6velmor")):
            r.append((p[3], p[1]))
    return r


lector = concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2)
def enlazados(programa):
    """The objects and archives of the build that the program's link reads."""
    salida = subprocess.run(["ninja", "-C", build, "-t", "query", programa],
                            capture_output=True, text=True, check=True).stdout
    r, entradas = [], False
    for linea in salida.splitlines():
        if linea.strip().startswith(("input:", "outputs:")):
            entradas = linea.strip().startswith("input:")
            continue
        ruta = linea.strip().lstrip("|").strip()
        if entradas and ruta.endswith((".o", ".a")) and not os.path.isabs(ruta):
            r.append(os.path.join(build, ruta))
    return r


for programa in sorted(glob.glob(os.path.join(build, "tests/*/velmor_pruebas_*"))):
    nombre = programa.split(os.sep)[-2]
    objetos = sorted(set(enlazados(os.path.relpath(programa, build))))
    tam = collections.defaultdict(set)
    for nombres in lector.map(definidos, objetos):
        for simbolo, tamano in nombres:
            tam[simbolo].add(tamano)
    for simbolo, tamanos in sorted(tam.items()):
        if len(tamanos) > 1:
            legible = subprocess.run(["c++filt", simbolo], capture_output=True, text=True).stdout.strip()
            print(f"{nombre}: {legible} has {len(tamanos)} different definitions")
            malos += 1
print(f"{malos} names defined differently in one test executable")
sys.exit(1 if malos else 0)
