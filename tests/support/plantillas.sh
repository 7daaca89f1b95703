#!/bin/sh
# The folder of the bases the tests of a run prepare once and copy (PlantillaPrueba.h):
#   plantillas.sh start DIR   -> an empty DIR with the run's mark in DIR/ronda
#   plantillas.sh stop  DIR
set -eu
rm -rf "$2"
if [ "$1" = start ]; then
    mkdir -p "$2"
    # The mark names the run's template databases on the PostgreSQL server.
    od -An -N6 -tx1 /dev/urandom | tr -d ' \n' >"$2/ronda"
fi
