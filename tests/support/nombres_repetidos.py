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
for carpeta in sorted(glob.glob(os.path.join(build, "tests/*/CMakeFiles/velmor_pruebas_*.dir"))):
    nombre = carpeta.split(os.sep)[-3]
    objetos = [o for o in glob.glob(carpeta + "/**/*.o", recursive=True) if "/Unity/" not in o]
    objetos += glob.glob(os.path.join(build, "tests", nombre, "*.a"))
    objetos += glob.glob(os.path.join(build, "tests/support/*.a"))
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
