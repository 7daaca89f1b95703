#!/usr/bin/env bash
# Runs the test functions of test programs in three orders and says which results differ:
# each function alone, all in reverse order, all in the normal order. A test that
# relies on state another test left behind shows here.
#   scripts/test-isolation.sh [-j N] [PROGRAM ...]   (CTest names; none: every program)
# Uses the build folder VELMOR_BUILD_DIR (default build), already built.
set -euo pipefail
cd "$(dirname "$0")/.."
export VELMOR_RAIZ=$PWD VELMOR_BUILD=$(realpath "${VELMOR_BUILD_DIR:-build}")
export QT_QPA_PLATFORM=offscreen
exec /usr/bin/python3 - "$@" <<'EOF'
import concurrent.futures, json, os, re, secrets, subprocess, sys, tempfile

raiz, build = os.environ["VELMOR_RAIZ"], os.environ["VELMOR_BUILD"]
args = sys.argv[1:]
hilos = os.cpu_count() or 2
if args[:1] == ["-j"]:
    hilos, args = int(args[1]), args[2:]
elif args and args[0].startswith("-j"):
    hilos, args = int(args[0][2:]), args[1:]

info = json.loads(subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                                 capture_output=True, text=True).stdout)
pruebas = {}
for t in info["tests"]:
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    if t["name"].startswith(("pgserver", "pgclave")) or "command" not in t:
        continue
    env = dict(e.split("=", 1) for e in props.get("ENVIRONMENT", []))
    pruebas[t["name"]] = (t["command"], env, props.get("WORKING_DIRECTORY", build))
nombres = args or sorted(pruebas)
faltan = [n for n in nombres if n not in pruebas]
if faltan:
    sys.exit("unknown test programs: " + " ".join(faltan))

# The run's own PostgreSQL servers, as the CTest fixtures start them.
estado = tempfile.mkdtemp(prefix="velmor-aislado.")
fixture = os.path.join(raiz, "tests/support/pgfixture.sh")
clave = "Pg-" + secrets.token_hex(10)
subprocess.run([fixture, "start", estado + "/pg"], check=True, stdout=subprocess.DEVNULL)
subprocess.run([fixture, "start", estado + "/pgclave"], check=True, stdout=subprocess.DEVNULL,
               env={**os.environ, "VELMOR_PG_CLAVE": clave})

linea = re.compile(r"^(PASS|FAIL!|SKIP|XFAIL|XPASS|BPASS|BFAIL)\s*:\s*\S+::([^\s(]+)(\(.*?\))?", re.M)

def ejecuta(nombre, funciones):
    cmd, env, cwd = pruebas[nombre]
    env = {**os.environ, **env, "VELMOR_PG_STATE": estado + "/pg",
           "VELMOR_PG_CLAVE_STATE": estado + "/pgclave", "VELMOR_PG_CLAVE": clave}
    try:
        r = subprocess.run(cmd + funciones, cwd=cwd, env=env, capture_output=True, text=True,
                           timeout=600, stdin=subprocess.DEVNULL)
        salida, rc = r.stdout + r.stderr, r.returncode
    except subprocess.TimeoutExpired:
        salida, rc = "", "timeout"
    res = {}
    for m in linea.finditer(salida):
        if m.group(2) in ("initTestCase", "cleanupTestCase"):
            continue
        clave_ = m.group(2) + (m.group(3) or "")
        res[clave_] = "FAIL" if m.group(1).startswith(("FAIL", "XPASS", "BFAIL")) else m.group(1)
    return res, rc

def funciones_de(nombre):
    cmd, env, cwd = pruebas[nombre]
    r = subprocess.run(cmd + ["-functions"], cwd=cwd, env={**os.environ, **env},
                       capture_output=True, text=True, timeout=120, stdin=subprocess.DEVNULL)
    return [l.strip()[:-2] for l in r.stdout.splitlines() if l.strip().endswith("()")]

def examina(nombre):
    fs = funciones_de(nombre)
    if not fs:
        return nombre, None
    normal, rc_n = ejecuta(nombre, [])
    inverso, rc_i = ejecuta(nombre, list(reversed(fs)))
    solos, rcs = {}, {}
    for f in fs:
        r, rc = ejecuta(nombre, [f])
        solos.update(r)
        rcs[f] = rc
    problemas = []
    for k in sorted(set(normal) | set(inverso) | set(solos)):
        a, b, c = normal.get(k, "not run"), inverso.get(k, "not run"), solos.get(k, "not run")
        if len({a, b, c}) > 1 or "FAIL" in (a, b, c):
            problemas.append(f"{k}: normal {a}, reverse {b}, alone {c}")
    if rc_n not in (0,) and not problemas:
        problemas.append(f"normal order ended with {rc_n}")
    if rc_i not in (0,) and not problemas:
        problemas.append(f"reverse order ended with {rc_i}")
    for f, rc in rcs.items():
        if rc != 0 and not any(p.startswith(f) for p in problemas):
            problemas.append(f"{f} alone ended with {rc}")
    return nombre, problemas

malos = 0
try:
    with concurrent.futures.ThreadPoolExecutor(hilos) as ex:
        for nombre, problemas in ex.map(examina, nombres):
            if problemas is None:
                print(f"{nombre}: not a test program with test functions", flush=True)
                continue
            print(f"{nombre}: " + ("same results in every order" if not problemas else "DIFFERS"), flush=True)
            for p in problemas:
                print("    " + p, flush=True)
            malos += bool(problemas)
finally:
    subprocess.run([fixture, "stop", estado + "/pg"], stdout=subprocess.DEVNULL)
    subprocess.run([fixture, "stop", estado + "/pgclave"], stdout=subprocess.DEVNULL)
    subprocess.run(["rm", "-rf", estado])
print(f"{len(nombres) - malos} of {len(nombres)} programs give the same results in every order")
sys.exit(1 if malos else 0)
EOF
