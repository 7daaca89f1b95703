/*
 * Builds the bases that the property tests run on and reads them back as text or totals that a
 * test can compare. PreparaFincas goes first: it puts the kum_prueba and dalvex_prueba handles in
 * the global state, and the row makers reach them from there through Kum() and DalVex(). A second
 * process can open the same bases with AbrePuestoHijo and delete a row in the middle of a test,
 * started by OtroPuesto or by the callback of OtroAlTomar. The fiscal years 2023 and 2024 are
 * fixed throughout, in the constants, the tables and the sums alike.
 */
#include "EntornoPrueba.h"
#include "FixturaFincas.h"

#include "MultiProceso.h"
#include "PlantillaPrueba.h"
#include "PuestoPrueba.h"
#include "RespuestaSiATodo.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunSumaMovto.h"
#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/Sql.h"
#include "properties/FunMayoresFinca.h"
#include "schema/FlsDalVex.h"
#include "schema/FlsKum.h"
#include "schema/AbreBaseVelmor.h"

#include <QDir>
#include <QHash>
#include <QSqlRecord>

namespace velmor::prueba
{

namespace
{

// Names and values are gathered in one pass over the map, so the nth "?" gets the nth column's
// value: two fields give "(A, B) VALUES (?, ?)". Table and column names go into the statement as
// they are; only the values are bound. The map needs at least one field.
bool inserta(const Base& b, const QString& tabla, const QVariantMap& campos)
{
    QStringList nombres;
    QVariantList valores;
    for (auto i = campos.cbegin(); i != campos.cend(); ++i) {
        nombres << i.key();
        valores << i.value();
    }
    return Ejecuta(b,
        "INSERT INTO " + b.tabla(tabla) + " (" + nombres.join(", ") + ") VALUES ("
            + QStringList(nombres.size(), "?").join(", ") + ")",
        valores);
}

// Gives a value the same text whatever type the driver returns it in: the double 12.5 and the text
// "12.50" both become "12.5000". Null has a text of its own, so it differs from an empty string.
QString textoDe(const QVariant& v)
{
    if (v.isNull())
        return "<null>";
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return FechaLarga(FechaDe(v));
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', 4);
    const QString t = v.toString();
    bool ok = false;
    const double d = t.toDouble(&ok);
    // The point is required so that codes made of digits stay as they are: without it "000" would
    // turn into "0.0000".
    if (ok && t.contains('.'))
        return QString::number(d, 'f', 4);
    // Dates as the SQLite base keeps them.
    if (t.size() >= 10 && t.at(4) == '-' && t.at(7) == '-')
        return FechaLarga(FechaDe(v));
    return t;
}

} // namespace

// Both resets come first so that nothing set by an earlier test remains. The years are written
// again in PreparaFincas (MedidasDalVex) and in AltaMovtoSumado, and the 2024 limits in
// TotalMovtos24: change them together.
void PonConstantesFincas()
{
    ReiniciaConstantes();
    ReiniciaMayores();
    ConstantesDalVex& k = Constantes();
    k.MesIniEjer = "1";
    k.AnnoEjerAnte = "23";
    k.AnnoEjerActu = "24";
    k.FechaIniEjerAnte = "01/01/2023";
    k.FechaIniEjerActu = "01/01/2024";
    k.FechaTopeEjerActu = "01/01/2025";
    k.LongTit1 = 1;
    k.LongTit2 = 2;
    k.LongTit3 = 3;
    k.LongTit4 = 4;
    k.LongCdSe = 3;
    k.LongCdCt = 12;
    k.LongTxCt = 40;
    k.NdDeciMonedaBase = 2;
    k.MascaraImporte = MascaraDeImporte(2);
    k.DibujoCarita = QString(QChar(174));
    Estado().AnnoEjerAnte = k.AnnoEjerAnte;
    Estado().AnnoEjerActu = k.AnnoEjerActu;
}

// The child's counterpart of PreparaFincas: it opens bases that already exist and creates no
// tables. The handles left in the state are built on the caller's session, which must outlive
// their use.
bool AbrePuestoHijo(QStringList a, Sesion& sesion)
{
    // The first argument is the folder, which OtroPuesto puts right after the task name. It is
    // read before the list is handed on.
    const QString carpeta = a.value(0);
    bool sqlite = false;
    if (!AbrePuestoVelmorHijo(a, sesion, &sqlite))
        return false;
    EstadoSesion& est = Estado();
    PonConstantesFincas();
    const auto base = [&](const QString& nombre) {
        // In SQLite each base is a file of its own, such as kum_prueba.db in the test's folder;
        // otherwise no path is given.
        sesion.adjunta(nombre, sqlite ? QDir(carpeta).filePath(nombre + ".db") : QString());
        return Base(&sesion, nombre);
    };
    est.DaoBaseKum = base("kum_prueba");
    est.ConexionDalVex = base("dalvex_prueba");
    est.DaoBaseLiqDeFin = base("liq_prueba");
    return true;
}

QList<ResultadoHijo> OtroPuesto(EntornoPrueba& e, SesionPrueba& s, const QString& tarea)
{
    return LanzaHijos(1, QStringList { "--hijo", tarea, e.carpeta() } + ArgumentosSesion(s, e.ruta("principal.db")));
}

// The callback holds the environment and the session by reference, so both must outlive the
// returned object; the task is copied. A child that fails only leaves a warning, so the test has
// to check the outcome itself.
std::unique_ptr<AlTomarSemaforo> OtroAlTomar(EntornoPrueba& e, SesionPrueba& s, const QString& tarea)
{
    return std::make_unique<AlTomarSemaforo>([&e, &s, tarea] {
        const auto r = OtroPuesto(e, s, tarea);
        if (r.size() != 1 || r.first().codigo != 0 || r.first().lineas.value(0) != "Hecha")
            qWarning() << "otro puesto:" << (r.isEmpty() ? QStringList() : r.first().lineas);
    });
}

// The task reads "base:table:condition": "kum:Propi:CdPro = '01'" deletes that owner from Propi.
// The condition cannot hold a colon, since exactly three pieces are accepted. A base other than
// "velmor" or "kum" means dalvex. Exit code 2 is a session that did not open, 3 a malformed task
// or a failed barrier.
int BorraEnPuestoHijo(const QString& tarea, const QStringList& argumentos)
{
    Sesion sesion;
    if (!AbrePuestoHijo(argumentos, sesion))
        return 2;
    RespuestaSiATodo r;
    const QStringList x = tarea.split(':');
    if (x.size() != 3 || !EsperaBarrera())
        return 3;
    const EstadoSesion& est = Estado();
    const Base b = x.at(0) == "velmor" ? est.ConexionVelmor : x.at(0) == "kum" ? est.DaoBaseKum : est.ConexionDalVex;
    int filas = 0;
    // A delete that runs but finds no row also answers "Otra", so "Hecha" means that at least one
    // row went.
    const bool hecha = Ejecuta(b, "DELETE FROM " + b.tabla(x.at(1)) + " WHERE " + x.at(2), {}, &filas) && filas > 0;
    return RespondeFin(hecha ? "Hecha" : "Otra", r.textos);
}

bool PreparaFincas(EntornoPrueba& e, SesionPrueba& s, bool conPuesto)
{
    // DesdePlantilla receives this step and tells it through copiadas whether the tables are
    // already in place. The state and the constants live in the process, so they are set in both
    // cases, before that early return.
    const auto prepara = [conPuesto](EntornoPrueba& e, SesionPrueba& s, bool copiadas) {
        if (conPuesto) {
            if (!AbrePuesto(e, s))
                return false;
        } else {
            ReiniciaEstadoPrueba();
            Estado().sesion = &s.sesion();
        }
        PonConstantesFincas();
        const Base kum = s.base("kum_prueba");
        Estado().DaoBaseKum = kum;
        const Base dalvex = s.base("dalvex_prueba");
        Estado().ConexionDalVex = dalvex;
        if (copiadas)
            return true;
        if (!(CreaTablaFinca(kum) && CreaTablaTxDeCol(kum) && CreaTablaPropi(kum) && CreaTablaConcpto(kum)
                && CreaTablaParteProp(kum)))
            return false;
        MedidasDalVex m;
        m.annoEjerAnte = "23";
        m.annoEjerActu = "24";
        m.fechaIniEjerAnte = QDate(2023, 1, 1);
        m.fechaIniEjerActu = QDate(2024, 1, 1);
        if (!CreaTablasDalVex(dalvex, m))
            return false;
        const MayoresFinca& my = Mayores();
        for (const QString& t :
            { my.MayorAdministrador, my.MayorBancoFinca, my.MayorClientes, my.MayorDeposito, my.MayorDescuadres,
                my.MayorFinca, my.MayorPropietario, my.MayorProvisionFondos, my.MayorReservaLegal }) {
            // Clearing the code first lets the insert work when the title already exists, or when
            // two of the majors share a code.
            Ejecuta(dalvex, "DELETE FROM " + dalvex.tabla("Titulo") + " WHERE CdTi = ?", { t });
            if (!inserta(dalvex, "Titulo", { { "CdTi", t }, { "TxTi", "MAYOR " + t }, { "ActPas", "A" } }))
                return false;
        }
        return true;
    };
    // Each kind of preparation has its own template name, so a base made without a workstation is
    // not taken for one made with it.
    return DesdePlantilla(e, s, conPuesto ? "fincas-puesto" : "fincas", prepara);
}

// Read from the state at each call and not kept, because each preparation puts new handles there.
Base Kum()
{
    return Estado().DaoBaseKum;
}
Base DalVex()
{
    return Estado().ConexionDalVex;
}

QString CccValido()
{
    return "21000418450200051332";
}

// The name is a variant so that a test can store a null one. The notes carry the account code,
// which tells the rows apart.
bool AltaCuentaFinca(
    const QString& cdCt, const QVariant& txCt, const QString& banco, const QString& ccc, const QString& nif)
{
    return inserta(DalVex(), "Cuenta",
        { { "CdCt", cdCt }, { "TxCt", txCt }, { "CdPais", "ES" }, { "Nif", nif }, { "CdDir", "000" },
            { "Banco", banco }, { "DirAge", "CL MAYOR 1" }, { "PobBco", "VALENCIA" }, { "CCC", ccc },
            { "Clv00", "A1" }, { "NotasBanco", "NOTAS " + cdCt } });
}

bool AltaSeccion(const QString& cdSe, const QVariant& txSe)
{
    return inserta(DalVex(), "Secion", { { "CdSe", cdSe }, { "TxSe", txSe } });
}

bool AltaFinca(const QString& cdFin, const QVariantMap& campos)
{
    QVariantMap c = campos;
    // The code given as argument replaces any CdFin in the map.
    c["CdFin"] = cdFin;
    return inserta(Kum(), "Finca", c);
}

bool AltaPropietario(const QString& cdFin, const QString& cdPro, const QString& nombre)
{
    return inserta(Kum(), "Propi",
        { { "CdFin", cdFin }, { "CdPro", cdPro }, { "TxPropi", nombre }, { "CccCtaPropi", CccValido() },
            { "Deposi", 12.5 } });
}

bool AltaConcepto(const QString& cdFin, const QString& cdCo, const QString& texto, int columna)
{
    return inserta(Kum(), "Concpto",
        { { "CdFin", cdFin }, { "CdCo", cdCo }, { "TxCoKUM", texto }, { "NdColumna", columna } });
}

// The total needs a decimal point: "12.50" is stored as 12.5, while "12,50" does not convert and
// is stored as 0.
bool AltaColumna(const QString& cdFin, int cdCol, const QString& texto, const QString& total)
{
    return inserta(Kum(), "TxDeCol",
        { { "CdFin", cdFin }, { "CdCol", cdCol }, { "TxDeCol", texto }, { "TotDeCol", total.toDouble() } });
}

bool AltaParte(const QString& cdFin, const QString& cdPro, int cdCol, const QString& parte)
{
    return inserta(Kum(), "ParteProp",
        { { "CdFin", cdFin }, { "CdPro", cdPro }, { "CdCol", cdCol }, { "ParDeCol", parte.toDouble() } });
}

// Inserts a movement and adds it to the sums, returning its RECNO, or 0 if either step fails.
// After a failed sum nothing here takes the inserted row out again.
qint32 AltaMovtoSumado(
    const QString& cdCt, const QString& cdSe, const QDate& fecha, const QString& pts, const QString& doh)
{
    const Base b = DalVex();
    if (!inserta(b, "Movtos",
            { { "CdCt", cdCt }, { "CdSe", cdSe }, { "Chafe", fecha }, { "Pts", pts.toDouble() },
                { "DoH", doh } }))
        return 0;
    // The new row is found as the highest RECNO, so no other process may be adding movements at
    // this moment.
    const qint32 recno = ValorUnico(b, "SELECT MAX(RECNO) FROM " + b.tabla("Movtos")).toInt();
    ConstantesSumaMovto c;
    c.AnnoEjerAnte = "23";
    c.AnnoEjerActu = "24";
    c.FechaIniEjerAnte = QDate(2023, 1, 1);
    c.FechaIniEjerActu = QDate(2024, 1, 1);
    c.FechaTopeEjerActu = QDate(2025, 1, 1);
    c.CtaMovtosProhibidos = "555000000001";
    c.CtaPerdiGanan = "12902023"; // the setting's default for these years
    return SumaMovto(recno, 1, "N", c) ? recno : 0;
}

// Sorting by the same columns that are read makes the result independent of the order of
// insertion. A row comes out as "01|<null>|12.5000". A query that fails gives an empty list, just
// like one without rows.
QStringList Filas(const Base& b, const QString& tabla, const QStringList& campos, const QString& condicion,
    const QVariantList& valores)
{
    QStringList r;
    auto q = Consulta(b,
        "SELECT " + campos.join(", ") + " FROM " + b.tabla(tabla)
            + (condicion.isEmpty() ? QString() : " WHERE " + condicion) + " ORDER BY " + campos.join(", "),
        valores);
    while (q && q->next()) {
        QStringList f;
        for (int i = 0; i < campos.size(); ++i)
            f << textoDe(q->value(i));
        r << f.join('|');
    }
    return r;
}

int Cuenta(const Base& b, const QString& tabla, const QString& condicion, const QVariantList& valores)
{
    return ValorUnico(b,
        "SELECT COUNT(*) FROM " + b.tabla(tabla) + (condicion.isEmpty() ? QString() : " WHERE " + condicion),
        valores)
        .toInt();
}

// Takes every column, RECNO included, so comparing two photos also reveals a row that was deleted
// and inserted again under a new number. The table name before each row tells apart equal rows of
// different tables.
QStringList Foto(const Base& b, const QStringList& tablas)
{
    QStringList r;
    for (const QString& t : tablas) {
        auto q = Consulta(b, "SELECT * FROM " + b.tabla(t) + " ORDER BY RECNO");
        while (q && q->next()) {
            QStringList f;
            for (int i = 0; i < q->record().count(); ++i)
                f << textoDe(q->value(i));
            r << t + ":" + f.join('|');
        }
    }
    return r;
}

} // namespace velmor::prueba

namespace velmor::prueba
{

namespace
{

// Two amounts as "debit/credit".
QString par(const Importe& d, const Importe& h)
{
    return d.texto() + u'/' + h.texto();
}

} // namespace

// Adds debit and credit per entry over the movements after desde, usually an UltimoRecno() taken
// beforehand. An entry with 100 in debit and 60 and 40 in credit is left out; without the 40 it is
// listed with 100 against 60. Whatever is not "D" counts as credit.
QStringList AsientosDescuadrados(qint32 desde)
{
    const Base d = DalVex();
    QHash<qint64, std::pair<Importe, Importe>> asientos;
    auto q = Consulta(d, "SELECT NdAs, DoH, Pts FROM " + d.tabla("Movtos") + " WHERE RECNO > ?", { desde });
    QStringList r;
    // An empty list means that all entries balance, so a failed query must answer something else.
    if (!q)
        return { "error" };
    while (q->next()) {
        auto& a = asientos[q->value(0).toLongLong()];
        (q->value(1).toString() == "D" ? a.first : a.second) += ImporteDe(q->value(2));
    }
    for (auto it = asientos.cbegin(); it != asientos.cend(); ++it)
        if (it->first != it->second)
            r << QString::number(it.key()) + ": " + par(it->first, it->second);
    // The hash has no fixed order. The sort is by text, so entry 10 comes before entry 9.
    r.sort();
    return r;
}

// Adds the twelve monthly columns of every row, DebFis01 to DebFis12 and HabFis01 to HabFis12. A
// failed query gives -1 in debit, which an empty table, with 0 and 0, does not.
std::pair<Importe, Importe> TotalSumas24()
{
    const Base d = DalVex();
    Importe debe, haber;
    auto q = Consulta(d, "SELECT * FROM " + d.tabla("SubCta24"));
    if (!q)
        return { Importe::deEntero(-1), Importe() };
    while (q->next()) {
        const QSqlRecord r = q->record();
        for (int mes = 1; mes <= 12; ++mes) {
            // Padded to two digits to match the column names: month 3 gives "03".
            const QString m = QString("%1").arg(mes, 2, 10, QChar('0'));
            debe += ImporteDe(r.value("DebFis" + m));
            haber += ImporteDe(r.value("HabFis" + m));
        }
    }
    return { debe, haber };
}

// The upper limit is left out: 31 December 2024 counts, even with a time of day, and 1 January
// 2025 does not.
std::pair<Importe, Importe> TotalMovtos24(qint32 desde)
{
    const Base d = DalVex();
    Importe debe, haber;
    auto q = Consulta(d, "SELECT DoH, Pts FROM " + d.tabla("Movtos") + " WHERE RECNO > ? AND Chafe >= ? AND Chafe < ?",
        { desde, QDate(2024, 1, 1), QDate(2025, 1, 1) });
    if (!q)
        return { Importe::deEntero(-1), Importe() };
    while (q->next())
        (q->value(0).toString() == "D" ? debe : haber) += ImporteDe(q->value(1));
    return { debe, haber };
}

// An empty table gives 0, which as desde takes in the movements numbered from 1 on.
qint32 UltimoRecno()
{
    const Base d = DalVex();
    return ValorUnico(d, "SELECT COALESCE(MAX(RECNO), 0) FROM " + d.tabla("Movtos")).toInt();
}

} // namespace velmor::prueba
