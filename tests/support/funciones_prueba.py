#!/usr/bin/env python3
"""The test functions of a Qt Test source, one a line, in their order of declaration.

The private slots of the test class, less the data functions and those Qt Test runs
around the others (init, cleanup, initTestCase, cleanupTestCase).

    funciones_prueba.py FUENTE
"""
import re
import sys

APARTE = {'init', 'cleanup', 'initTestCase', 'cleanupTestCase'}

texto = open(sys.argv[1], encoding='utf-8').read()
for bloque in re.findall(r'private\s+slots\s*:(.*?)(?:\n\s*(?:public|protected|private)\b[^:\n]*:|\n\};)', texto, re.S):
    for nombre in re.findall(r'^\s*void\s+(\w+)\s*\(\s*\)', bloque, re.M):
        if nombre not in APARTE and not nombre.endswith('_data'):
            print(nombre)
