/*
 * Builds the surroundings of a circular test and gathers its results. The constructor starts the
 * mail server and takes the settings from its port and certificate; prepara() then resets the
 * process-wide state, points it at this object's session and bases and creates the tables. After
 * that a test inserts properties, accounts and owners, runs the mail code and compares
 * circulares(), mostradas or leeLibro() with what it expects. The global state refers to this
 * object, so the object must outlive the code that uses that state.
 */
#pragma once
// A circular for one test: the property base with properties and owners, the
// accounting accounts, the scratch base on either engine, the outgoing-mail settings
// of a local TLS server and a folder of files to attach.

#include "EntornoPrueba.h"
#include "ServidorSmtpPrueba.h"
#include "SesionPrueba.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunComodos.h"
#include "core/FunTablas.h"
#include "core/Sql.h"
#include "mail/Circulares.h"
#include "mail/ConfigCorreo.h"
#include "platform/Registro.h"
#include "properties/FunMayoresFinca.h"
#include "properties/HojaExcelDeFinca.h"
#include "schema/FlsKum.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTest>
#include <optional>

namespace velmor::prueba {

// A data row of each case on both engines, named after the engine and the case.
template <typename F>
void porMotor(const char* nombre, F&& fila)
{
    // The engine goes into the row first, as an int, and fila streams the remaining columns, so
    // the test must declare an int column before the others. A case named "vacia" gives the rows
    // "sqlite vacia" and "postgres vacia".
    for (Motor m : {Motor::SQLite, Motor::PostgreSQL})
        fila(QTest::addRow("%s %s", m == Motor::SQLite ? "sqlite" : "postgres", nombre) << int(m));
}

struct Circular {
    // Declared first because s is built from it and the server gets its folder; members are
    // destroyed in reverse order, so the environment goes last.
    EntornoPrueba e;
    SesionPrueba s;
    Base kum, dalVex;
    std::unique_ptr<ServidorSmtpPrueba> smtp;
    AjustesCorreo a;
    QStringList mostradas; // workbooks handed to the viewer

    // Without a mode, no server (its certificate takes a while to make).
    explicit Circular(Motor motor,
                      std::optional<ServidorSmtpPrueba::Modo> modo = ServidorSmtpPrueba::Modo::StartTls)
        : s(e, motor)
    {
        // Set before the early return, so workbooks are recorded without a server too. The lambda
        // holds this, which is why the destructor installs an empty hook: a later call would write
        // into a destroyed list.
        PonMuestraHojaExcel([this](const QString& f) { mostradas << f; });
        if (!modo)
            return;
        smtp = std::make_unique<ServidorSmtpPrueba>(*modo, e.carpeta());
        a.quienManda = QStringLiteral("Oficina Central");
        a.hostCorreo = QStringLiteral("127.0.0.1");
        a.direcRespu = QStringLiteral("oficina@example.com");
        a.puerto = smtp->serverPort();
        a.ficheroCA = smtp->ficheroCertificado();
        if (*modo == ServidorSmtpPrueba::Modo::Tls)
            a.seguridad = SeguridadCorreo::Tls;
    }
    ~Circular() { PonMuestraHojaExcel({}); }

    // Gives false before touching global state when the engine is unavailable or a requested
    // server did not start; without a server only the engine counts.
    bool prepara()
    {
        if (!s.disponible() || (smtp && !smtp->arrancado()))
            return false;
        ReiniciaEstadoPrueba();
        ReiniciaConstantes();
        ReiniciaMayores();
        EstadoSesion& est = Estado();
        est.sesion = &s.sesion();
        est.DiscoComodos = QStringLiteral("D");
        est.DiscoKum = QStringLiteral("D");
        est.KeyEmpActiva = QStringLiteral("000001");
        Constantes().LongCdCt = 12;
        QDir().mkpath(e.ruta(QStringLiteral("discoD")));
        // Both disks above are the letter D, and this setting ties that letter to the test folder
        // just made. It is written before AbreBaseComodos() runs at the end.
        SaveSetting(QStringLiteral("Discos"), QStringLiteral("Unidades"), QStringLiteral("D"),
                    e.ruta(QStringLiteral("discoD")));
        kum = s.base(QStringLiteral("kum_prueba"));
        dalVex = s.base(QStringLiteral("dalvex_prueba"));
        est.DaoBaseKum = kum;
        est.ConexionDalVex = dalVex;
        return CreaTablaFinca(kum) && CreaTablaPropi(kum) && CreaTablaEnviosMail(kum)
               && CreaTablaSiFalta(dalVex, QStringLiteral("Cuenta"),
                                   {{"CdCt", "text", 12, {}}, {"TxCt", "text", 40, {}}},
                                   {{"CdCt", "CdCt", true}})
               && AbreBaseComodos();
    }
    // The settings as the mail window reads them.
    void grabaAjustes() const { GrabaAjustesPrueba(a); }
    // The account is "4202" followed by the property code: 00000001 gives 420200000001, the 12
    // characters set in LongCdCt. An invalid nombre leaves the property without an account, while
    // a valid but null one creates the account with a Null name.
    bool finca(const QString& cdFin, const QVariant& nombre = QStringLiteral("COMUNIDAD"))
    {
        return Ejecuta(kum, "INSERT INTO " + kum.tabla("Finca") + " (CdFin) VALUES (?)", {cdFin})
               && (!nombre.isValid() || cuenta("4202" + cdFin, nombre));
    }
    bool cuenta(const QString& cdCt, const QVariant& nombre)
    {
        return Ejecuta(dalVex, "INSERT INTO " + dalVex.tabla("Cuenta") + " (CdCt, TxCt) VALUES (?, ?)",
                       {cdCt, nombre.isNull() ? QVariant(QMetaType::fromType<QString>()) : nombre});
    }
    // An owner with the addresses of its blocks "P", "C" and "O" (an invalid value: Null).
    bool propietario(const QString& cdFin, const QString& cdPro, const QVariant& p = {}, const QVariant& c = {},
                     const QVariant& o = {})
    {
        // An invalid value becomes a null of string type, whereas an empty string is valid and is
        // stored as it is.
        const auto v = [](const QVariant& x) { return x.isValid() ? x : QVariant(QMetaType::fromType<QString>()); };
        // Owner 001 is stored as " PROPIETARIO 001 ", with a blank at both ends. The third block
        // gets its address but a Null TxOtraD.
        return Ejecuta(kum,
                       "INSERT INTO " + kum.tabla("Propi")
                           + " (CdFin, CdPro, TxPropi, DirMailPropi, TxCorre, DirMailCorre, TxOtraD, DirMailOtraD) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                       {cdFin, cdPro, " PROPIETARIO " + cdPro + " ", v(p), "CORRESPONDENCIA", v(c), v({}), v(o)});
    }
    // An empty path means the file could not be opened. Otherwise f closes on return, which
    // flushes the bytes before the caller uses the path.
    QString fichero(const QString& nombre, const QByteArray& datos)
    {
        const QString ruta = e.ruta(nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(datos);
        return ruta;
    }
    QStringList circulares()
    {
        QStringList r;
        for (const FilaCircular& f : FilasCirculares(Estado().BaseComodos))
            r << f.cdCt + "|" + f.quien + "|" + f.nombre + "|" + f.eMail;
        return r;
    }
    // Rows of a workbook's sheet as read by openpyxl: "sheet" then "a|b|c|d" per row.
    static QStringList leeLibro(const QString& ruta)
    {
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                 "print(wb.sheetnames[0])\n"
                                 "for r in wb.worksheets[0].iter_rows(values_only=True):\n"
                                 "    print('|'.join('' if v is None else str(v) for v in r))\n"),
                  ruta});
        // A script that fails or takes over 30 seconds yields a single "<error>" entry with
        // Python's message, so a failed comparison shows the cause.
        if (!py.waitForFinished(30000) || py.exitCode() != 0)
            return {QStringLiteral("<error>") + QString::fromUtf8(py.readAllStandardError())};
        return QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
};

} // namespace velmor::prueba
