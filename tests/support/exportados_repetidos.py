#!/usr/bin/python3
"""With shared libraries a name defined in two of them binds, in the program, to whichever
loads first, and a test linked otherwise sees the other one. Lists every strong exported
name that more than one of the given project libraries (or the program) defines, and
fails when there is one.

Usage: exportados_repetidos.py [--sello FILE] LIBRARY_OR_PROGRAM...
--sello: the file touched when the check passes (the build's record of it)."""
import collections, pathlib, subprocess, sys

# Weak, unique and vague names (inline functions, templates, their statics) are merged by
# the dynamic linker by design; only strong definitions count.
FUERTES = set("TDBRGSi")


def definidos(fichero):
    """Strong global names the file defines for other libraries."""
    f = pathlib.Path(fichero)
    if f.suffix == ".so" or ".so." in f.name:
        orden = ["nm", "-D", "--defined-only", fichero]
    else:
        # A program: every global name of its own table, since a library calling a name
        # the program also defines binds to the program's copy.
        orden = ["nm", "--defined-only", "--extern-only", fichero]
    salida = subprocess.run(orden, capture_output=True, text=True, check=True).stdout
    r = set()
    for linea in salida.splitlines():
        p = linea.split()
        if len(p) >= 3 and p[-2] in FUERTES:
            nombre = p[-1].split("@")[0]
            if not nombre.startswith(("_init", "_fini", "__bss_start", "_edata", "_end", "__data_start",
                                      "data_start", "_IO_stdin_used", "__dso_handle", "_start")):
                r.add(nombre)
    return r


def main(args):
    sello = None
    if len(args) >= 2 and args[0] == "--sello":
        sello, args = args[1], args[2:]
    duenos = collections.defaultdict(list)
    for fichero in args:
        for nombre in definidos(fichero):
            duenos[nombre].append(pathlib.Path(fichero).name)
    malos = 0
    for nombre, libs in sorted(duenos.items()):
        if len(libs) < 2:
            continue
        legible = subprocess.run(["c++filt", nombre], capture_output=True, text=True).stdout.strip()
        print(f"{legible} defined in {', '.join(sorted(libs))}")
        malos += 1
    print(f"{malos} exported names defined in more than one library")
    if malos:
        return 1
    if sello:
        pathlib.Path(sello).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
