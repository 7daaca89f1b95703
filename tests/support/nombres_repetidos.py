#!/usr/bin/python3
"""The test programs of a folder share one executable: two different definitions of one
name (an inline helper of two fixtures, say) would be merged silently by the linker.
Lists every such name, from the sizes the objects give it and where each definition
begins, and fails when there is one."""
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


def lugares(simbolo, objetos):
    """Where the definitions of an inline name begin (file:line of the line tables), one
    per object or archive member that defines it; None where one gives no line."""
    r = set()
    for objeto in objetos:
        if objeto.endswith(".o"):
            # An object's section: its first line, without disassembling it.
            salida = subprocess.run(["addr2line", "-e", objeto, "-j", ".text." + simbolo, "0"],
                                    capture_output=True, text=True).stdout.strip()
            ruta, _, num = salida.rpartition(":")
            linea = num.split()[0] if num.split() else ""
            r.add(os.path.normpath(ruta) + ":" + linea if ruta not in ("", "??") and linea.isdigit()
                  and linea != "0" else None)
            continue
        salida = subprocess.run(["objdump", "-d", "-l", "-j", ".text." + simbolo, objeto],
                                capture_output=True, text=True).stdout
        # None: no section in this member; False: the section, no line yet.
        estado = None
        for linea in salida.splitlines() + ["file format"]:
            if "file format" in linea:
                if estado is False:
                    r.add(None)
                estado = None
            elif linea.startswith("Disassembly of section"):
                estado = False
            elif estado is False and linea.startswith("/"):
                ruta, _, num = linea.rpartition(":")
                if num.split() and num.split()[0].isdigit():
                    r.add(os.path.normpath(ruta) + ":" + num.split()[0])
                    estado = True
    return r


for programa in sorted(glob.glob(os.path.join(build, "tests/*/velmor_pruebas_*"))):
    nombre = programa.split(os.sep)[-2]
    objetos = sorted(set(enlazados(os.path.relpath(programa, build))))
    tam = collections.defaultdict(set)
    donde = collections.defaultdict(list)
    for objeto, nombres in zip(objetos, lector.map(definidos, objetos)):
        for simbolo, tamano in nombres:
            tam[simbolo].add(tamano)
            donde[simbolo].append(objeto)
    for simbolo, tamanos in sorted(tam.items()):
        # Some compilers give one definition different sizes in different objects: the
        # sizes name a candidate, the place where each definition begins decides.
        if len(tamanos) > 1:
            sitios = lugares(simbolo, sorted(set(donde[simbolo])))
            if len(sitios) == 1 and None not in sitios:
                continue
            legible = subprocess.run(["c++filt", simbolo], capture_output=True, text=True).stdout.strip()
            print(f"{nombre}: {legible} has {len(tamanos)} different definitions")
            malos += 1
print(f"{malos} names defined differently in one test executable")
sys.exit(1 if malos else 0)
