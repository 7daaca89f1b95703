/*
 * Mails one message to the owners of a range of properties, listing every gathered address as a
 * blind copy. MandaCircular drives it: it checks the range, makes the work table CIRCULARES, reads
 * the owners, writes their addresses into the table, reads them back, exports them to a workbook
 * and, after a last question, sends. One filter builder serves the check, the count and the
 * reading, so all three select by the same conditions. g_tablaPropia links runs: the table
 * outlives the run that made it and is dropped when the next one starts or BorraTablaCirculares is
 * called.
 */
#include "mail/Circulares.h"

#include <algorithm>

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunExcel.h"
#include "core/FunTablas.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "platform/LibroExcel.h"
#include "platform/Llavero.h"
#include "properties/FunMayoresFinca.h"
#include "properties/HojaExcelDeFinca.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace velmor {

namespace {

const QString kTablaCirculares = QStringLiteral("CIRCULARES");
// The three arrays run in parallel: position b names the block letter, the name column and the
// address column of the same person. PropietarioCircular keeps its values at the same positions,
// so a reordering must touch all of them together.
const QString kBloques[3] = {QStringLiteral("P"), QStringLiteral("C"), QStringLiteral("O")};
const QString kNombres[3] = {QStringLiteral("TxPropi"), QStringLiteral("TxCorre"), QStringLiteral("TxOtraD")};
const QString kDirecciones[3] = {QStringLiteral("DirMailPropi"), QStringLiteral("DirMailCorre"),
                                 QStringLiteral("DirMailOtraD")};

// Whether the last circular's table is the one in the scratch base.
bool g_tablaPropia = false;

// The callbacks of AvisosCircular are optional, and calling an empty std::function throws, so they
// are tested here before use.
void avisa(const AvisosCircular& a, const QString& t)
{
    if (a.normas)
        a.normas(t);
}

void avanza(const AvisosCircular& a, int p)
{
    if (a.progreso)
        a.progreso(p);
}

// Lets the window repaint and take clicks while a long loop holds the thread. Handlers run inside
// this call, so a click can change what `sigue` answers next.
void eventos(int veces)
{
    for (int i = 0; i < veces; ++i)
        QCoreApplication::processEvents();
}

void informa(const QString& texto) { MuestraMensaje(texto, vbInformation); }

// The account's name, or what is wrong with it ("Finca" or "Propietario").
QString nombreCuenta(const QString& cdCt, const QString& quien)
{
    const Base d = Estado().ConexionDalVex;
    // With no accounting base the label reads the same as for an account that is not there.
    // Callers get either a name or such a text and show it as it comes, with no way to tell one
    // from the other.
    if (!d.valida())
        return quien + QStringLiteral(" Inexistente en Contabilidad");
    auto q = Consulta(d, QStringLiteral("SELECT TxCt FROM ") + d.tabla(QStringLiteral("Cuenta"))
                             + QStringLiteral(" WHERE CdCt = ?"),
                      {cdCt});
    // A failed query has already shown its error box, so the label is left blank rather than
    // claiming the account is missing.
    if (!q) {
        MuestraErrorProducido();
        return QString();
    }
    if (!q->next())
        return quien + QStringLiteral(" Inexistente en Contabilidad");
    const QVariant v = q->value(0);
    if (v.isNull())
        return quien + QStringLiteral(" con Nombre Nulo en Contabilidad");
    if (v.toString().isEmpty())
        return quien + QStringLiteral(" con Nombre Vacio en Contabilidad");
    return v.toString();
}

bool existeFinca(const Base& kum, const QString& cdFin)
{
    // The query selects a constant, so a valid answer can only mean that a row was found; no NULL
    // column can blur it.
    return ValorUnico(kum, QStringLiteral("SELECT 1 FROM ") + kum.tabla(QStringLiteral("Finca"))
                               + QStringLiteral(" WHERE CdFin = ?"),
                      {cdFin})
        .isValid();
}

bool existePropietario(const Base& kum, const QString& cdFin, const QString& cdPro)
{
    // The owner is looked up under its own property: the same CdPro in another property does not
    // count.
    return ValorUnico(kum, QStringLiteral("SELECT 1 FROM ") + kum.tabla(QStringLiteral("Propi"))
                               + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
                      {cdFin, cdPro})
        .isValid();
}

void anadeWhereOAnd(QString& sql)
{
    // The first condition finds no " Where " in the text and opens the clause, and later ones join
    // with And. The search is case-sensitive and includes both spaces, so the two literals must
    // stay in step.
    sql += sql.contains(QLatin1String(" Where ")) ? QStringLiteral(" And ") : QStringLiteral(" Where ");
}

bool preguntaCircular(const QString& texto, const QString& titulo, bool siPorDefecto)
{
    // Anything but Yes counts as a refusal. With `siPorDefecto` false the second button, No, has
    // the focus, so a hasty Enter stops the circular.
    return MuestraCaja(texto, vbYesNo | vbQuestion | (siPorDefecto ? 0 : vbDefaultButton2), titulo) == vbYes;
}

bool preguntaCampoVacio(const QString& primera, const QString& titulo)
{
    return preguntaCircular(SaltosDeLinea(6) + primera + SaltosDeLinea(4) + QStringLiteral("        ¿ES CORRECTO?")
                        + SaltosDeLinea(2),
                    titulo, false);
}

// In the default rounding mode halves go to the even neighbour: owner 1 of 8 is 12.5 and gives 12,
// owner 3 of 8 is 37.5 and gives 38.
int redondea(double v) { return int(std::nearbyint(v)); }

// The path ends in a backslash, so a file name can be appended directly.
QString carpetaHojas()
{
    const EstadoSesion& e = Estado();
    return e.DiscoComodos + e.PathRaizDatos + QStringLiteral("HojasExcel\\") + e.KeyEmpActiva + QLatin1Char('\\');
}

void falloHoja()
{
    MuestraCaja(SaltosDeLinea(7) + QStringLiteral("La hoja Excel ") + kTablaCirculares + SaltosDeLinea(2)
                    + QStringLiteral("NO SE HA ACTUALIZADO CORRECTAMENTE.") + SaltosDeLinea(6)
                    + QStringLiteral("Repetir la actualización en caso de necesitarla.") + SaltosDeLinea(6)
                    + QStringLiteral("Si persiste el error, REINICIAR EL EQUIPO.") + SaltosDeLinea(4),
                vbCritical, QStringLiteral("ERROR ACTUALIZACION HOJA EXCEL  ---> ") + kTablaCirculares);
}

} // namespace

QString EtiquetaFincaCircular(int i, const QString& cdFin)
{
    const Base kum = Estado().DaoBaseKum;
    const bool existe = kum.valida() && existeFinca(kum, cdFin);
    // The length matters only for a code that is not in Finca. A stored code of another length is
    // accepted, and an unknown one of three characters still goes on to the accounting lookup,
    // whose answer becomes the label.
    if (!existe && cdFin.trimmed().size() != 3)
        return i == 0 ? QStringLiteral("Completar Código de la Finca «DESDE»")
                      : QStringLiteral("Completar Código de la Finca «HASTA»");
    return nombreCuenta(CodigoCuentaFinca(Mayores().MayorFinca, cdFin), QStringLiteral("Finca"));
}

std::optional<QString> EtiquetaPropietarioCircular(int i, const QString& cdFin, const QString& cdPro)
{
    const QString lado = i == 0 ? QStringLiteral("«DESDE»") : QStringLiteral("«HASTA»");
    // Tested before the property code, so that a blank owner field gets its label without raising
    // the message box below.
    if (cdPro.isEmpty())
        return QStringLiteral("Indicar Código Propietario ") + lado;
    if (cdFin.trimmed().size() != 3) {
        informa(i == 0 ? QStringLiteral("Completar Código Finca Inicial") : QStringLiteral("Completar Código Finca Final"));
        return std::nullopt;
    }
    if (cdPro.trimmed().size() != 3)
        return QStringLiteral("Completar Código Propietario ") + lado;
    const Base kum = Estado().DaoBaseKum;
    if (!kum.valida() || !existePropietario(kum, cdFin, cdPro))
        return QStringLiteral("Código Propietario ") + lado + QStringLiteral(" INEXISTENTE");
    // The account is the owners' ledger prefix, the property code and the owner code run together,
    // the same key MandaCircular has GrabaDireccionesPropietarios write in CdCt.
    return nombreCuenta(Mayores().MayorPropietario + cdFin + cdPro, QStringLiteral("Propietario"));
}

// Each non-empty bound adds one condition and one value in the same step, which keeps the
// placeholders and `valores` in the same order. With only finDesde and proHasta set it gives "
// Where CdFin >= ? And CdPro <= ?" and two values. Values are appended, so the list must arrive
// empty; an empty range gives an empty text and selects all of Propi.
QString FiltroCircular(const RangoCircular& r, QVariantList& valores)
{
    QString sql;
    // Property and owner bounds apply independently, not as one combined key. Properties 001 to
    // 003 with owners 005 to 010 take owner 007 in each of the three, and leave out owner 020 of
    // property 002 although that property lies inside the range.
    const std::pair<const QString*, const char*> condiciones[] = {
        {&r.finDesde, "CdFin >= ?"}, {&r.finHasta, "CdFin <= ?"}, {&r.proDesde, "CdPro >= ?"}, {&r.proHasta, "CdPro <= ?"}};
    for (const auto& [valor, condicion] : condiciones) {
        if (valor->isEmpty())
            continue;
        anadeWhereOAnd(sql);
        sql += QLatin1String(condicion);
        valores << *valor;
    }
    return sql;
}

// The checks go from single fields to the whole range and stop at the first that fails, so the
// user sees one problem at a time. Owner bounds are not looked up, only compared, since an owner
// code belongs to a property and may exist in some of the range and not in others.
FinComprueba CompruebaDatosCircular(const Base& kum, const RangoCircular& r, const QString& asunto,
                                    const QString& texto)
{
    if (!r.finDesde.isEmpty() && !existeFinca(kum, r.finDesde)) {
        informa(QStringLiteral("No existe la finca inicial"));
        return FinComprueba::FincaDesde;
    }
    if (!r.finHasta.isEmpty() && !existeFinca(kum, r.finHasta)) {
        informa(QStringLiteral("No existe la finca final"));
        return FinComprueba::FincaHasta;
    }
    // The codes are compared as text, character by character: "010" to "002" is refused. Equal
    // bounds pass and select a single property, and with one side empty there is no order to
    // check.
    if (!r.finDesde.isEmpty() && !r.finHasta.isEmpty() && r.finDesde > r.finHasta) {
        informa(QStringLiteral("Finca Inicial Mayor que la Finca Final"));
        return FinComprueba::OrdenFincas;
    }
    if (!r.proDesde.isEmpty() && !r.proHasta.isEmpty() && r.proDesde > r.proHasta) {
        informa(QStringLiteral("Propietario Inicial Mayor que el Propietario Final"));
        return FinComprueba::OrdenPropietarios;
    }
    QVariantList valores;
    const QString filtro = FiltroCircular(r, valores);
    // `ok` tells a query that failed from one that found no row; only the failure brings up the
    // error box.
    bool ok = false;
    const QVariant uno = ValorUnico(kum,
                                    QStringLiteral("SELECT RECNO FROM ") + kum.tabla(QStringLiteral("Propi")) + filtro
                                        + QStringLiteral(" LIMIT 1"),
                                    valores, &ok);
    if (!ok)
        MuestraErrorProducido();
    if (!uno.isValid()) {
        informa(QStringLiteral("No existen Propietarios en las Fincas Indicadas"));
        return FinComprueba::SinPropietarios;
    }
    // Blanks alone count as no subject. The question appears only in that case, and answering Yes
    // goes on to the next check with the subject as it is.
    if (asunto.trimmed().isEmpty()
        && !preguntaCampoVacio(QStringLiteral("No se ha indicado Asunto en los mensajes"),
                          QStringLiteral("Sin Asunto a incluir en los mensajes")))
        return FinComprueba::SinAsunto;
    if (texto.trimmed().isEmpty()
        && !preguntaCampoVacio(QStringLiteral("No se ha indicado Mensaje"), QStringLiteral("No se ha indicado Mensaje")))
        return FinComprueba::SinMensaje;
    return FinComprueba::Bien;
}

QList<PropietarioCircular> PropietariosCircular(const Base& kum, const RangoCircular& r)
{
    QList<PropietarioCircular> lista;
    QVariantList valores;
    const QString filtro = FiltroCircular(r, valores);
    // The column order fixes the positions read below: the two codes at 0 and 1, then a name and
    // address pair per block. For block "C", b = 1, the name is at 4 and the address at 5.
    QString campos = QStringLiteral("CdFin, CdPro");
    for (int b = 0; b < 3; ++b)
        campos += QStringLiteral(", ") + kNombres[b] + QStringLiteral(", ") + kDirecciones[b];
    auto q = Consulta(kum, QStringLiteral("SELECT ") + campos + QStringLiteral(" FROM ")
                               + kum.tabla(QStringLiteral("Propi")) + filtro + QStringLiteral(" ORDER BY CdFin, CdPro"),
                      valores);
    // After its error box a failed query answers an empty list, just as a range without owners
    // does.
    if (!q) {
        MuestraErrorProducido();
        return lista;
    }
    while (q->next()) {
        PropietarioCircular p;
        p.cdFin = q->value(0).toString();
        p.cdPro = q->value(1).toString();
        for (int b = 0; b < 3; ++b) {
            // Kept as QVariant so that NULL survives until the addresses are written, where it is
            // tested apart from blank text.
            p.nombre[b] = q->value(2 + 2 * b);
            p.direccion[b] = q->value(3 + 2 * b);
        }
        lista << p;
    }
    return lista;
}

void BorraTablaCirculares(const Base& comodos)
{
    // Only a table made by this process is dropped. One found under the same name without the flag
    // belongs to something else and is left alone.
    if (g_tablaPropia && comodos.valida() && ExisteTabla(comodos, kTablaCirculares))
        BorraTabla(comodos, kTablaCirculares);
    g_tablaPropia = false;
}

bool CreaTablaCirculares(const Base& comodos)
{
    if (!comodos.valida())
        return false;
    // Must come before the existence test: once our own table is gone, one still standing is taken
    // as foreign and stops the run.
    BorraTablaCirculares(comodos);
    if (ExisteTabla(comodos, kTablaCirculares)) {
        informa(QStringLiteral("La tabla «") + kTablaCirculares + QStringLiteral("» YA EXISTE"));
        informa(QStringLiteral("Salga del formulario y/o aplicación e intentelo de nuevo"));
        return false;
    }
    // When the configured account length is zero or negative, the column falls back to 12
    // characters.
    const int longCdCt = Constantes().LongCdCt > 0 ? Constantes().LongCdCt : 12;
    const CampoDef campos[] = {{QStringLiteral("CdCt"), QStringLiteral("text"), longCdCt, {}},
                               {QStringLiteral("Quien"), QStringLiteral("text"), 1, {}},
                               {QStringLiteral("Nombre"), QStringLiteral("text"), 50, {}},
                               {QStringLiteral("eMail"), QStringLiteral("text"), 255, {}}};
    QStringList columnas;
    for (const CampoDef& c : campos)
        columnas << DefinicionColumna(comodos.motor(), c, *TiposDeDatosCampo(c.tipo));
    // Table and index are created in one transaction, and the chain stops at the first step that
    // fails. The index covers CdCt and Quien, the pair by which GrabaDireccionesPropietarios looks
    // for a row.
    Transaccion t(comodos.sesion());
    if (!t.activa()
        || !Ejecuta(comodos, QStringLiteral("CREATE TABLE ") + comodos.tabla(kTablaCirculares) + QStringLiteral(" (")
                                 + columnas.join(QStringLiteral(", ")) + QLatin1Char(')'))
        || !CreaIndice(comodos, kTablaCirculares, QStringLiteral("Comodo01"), QStringLiteral("CdCt, Quien"), true)
        || !t.confirma()) {
        MuestraErrorProducido();
        return false;
    }
    // Set only once the creation is confirmed, so a failed attempt never marks a table as ours to
    // drop.
    g_tablaPropia = true;
    return true;
}

QList<FilaCircular> FilasCirculares(const Base& comodos)
{
    QList<FilaCircular> filas;
    auto q = Consulta(comodos, QStringLiteral("SELECT CdCt, Quien, Nombre, eMail FROM ") + comodos.tabla(kTablaCirculares)
                                   + QStringLiteral(" ORDER BY CdCt, Quien"));
    // A failed query gives an empty list with no box of its own; MandaCircular then ends with
    // SinDirecciones.
    if (!q)
        return filas;
    while (q->next())
        filas << FilaCircular{q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                              q->value(3).toString()};
    return filas;
}

// Each owner yields from none to three rows, one per block with an address. Both statements are
// prepared once and reused, and all the writes share one transaction confirmed after the loop.
int GrabaDireccionesPropietarios(const Base& comodos, const QList<PropietarioCircular>& propietarios,
                                 const QString& mayorPropietario, const AvisosCircular& avisos)
{
    const Motor motor = comodos.motor();
    const QString tabla = comodos.tabla(kTablaCirculares);
    QSqlQuery cambia(comodos.db());
    QSqlQuery anade(comodos.db());
    Transaccion t(comodos.sesion());
    if (!t.activa()
        || !cambia.prepare(QStringLiteral("UPDATE ") + tabla
                           + QStringLiteral(" SET eMail = ?, Nombre = ? WHERE CdCt = ? AND Quien = ?"))
        || !anade.prepare(QStringLiteral("INSERT INTO ") + tabla
                          + QStringLiteral(" (CdCt, Quien, Nombre, eMail) VALUES (?, ?, ?, ?)"))) {
        PonErr(E_FAIL_, QStringLiteral("GrabaDireccionesPropietario"), cambia.lastError().text());
        MuestraErrorProducido();
        return 0;
    }
    // Values are bound by position, so each list must follow the placeholders of its statement:
    // address, name, account, block for the UPDATE, but account, block, name, address for the
    // INSERT.
    const auto ejecuta = [motor](QSqlQuery& q, const QVariantList& valores) {
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, ValorParaMotor(motor, valores[i]));
        if (q.exec())
            return true;
        PonErr(E_FAIL_, QStringLiteral("GrabaDireccionesPropietario"), q.lastError().text());
        MuestraErrorProducido();
        return false;
    };
    const int total = int(propietarios.size());
    int n = 0;
    for (const PropietarioCircular& p : propietarios) {
        ++n;
        avanza(avisos, total > 0 ? redondea(n * 100.0 / total) : 100);
        // Events are handled at every seventh owner, to keep the window alive without slowing each
        // step, while `sigue` is asked for every owner.
        if (n % 7 == 0)
            eventos(1);
        if (avisos.sigue && !avisos.sigue()) {
            // This owner was already counted but not handled, so it is taken off: a stop before
            // the third owner answers 2. The break still reaches the confirmation, so the
            // addresses written so far are kept.
            --n;
            break;
        }
        const QString cdCt = mayorPropietario + p.cdFin + p.cdPro;
        for (int b = 0; b < 3; ++b) {
            // NULL and blank addresses are both passed over, so the table holds only rows that can
            // be mailed to.
            if (p.direccion[b].isNull())
                continue;
            const QString direccion = p.direccion[b].toString().trimmed();
            if (direccion.isEmpty())
                continue;
            const QString nombre = p.nombre[b].isNull() ? QString() : p.nombre[b].toString().trimmed();
            // A failed UPDATE has shown its error and gives up this block only; the loop goes on
            // with the next one.
            if (!ejecuta(cambia, {direccion, nombre, cdCt, kBloques[b]}))
                continue;
            // No row touched means the account and block are new, so the row is inserted. If the
            // pair comes up again, the UPDATE replaces its name and address instead of adding a
            // second row.
            if (cambia.numRowsAffected() < 1)
                ejecuta(anade, {cdCt, kBloques[b], nombre, direccion});
            avisa(avisos, QStringLiteral("Graba eMail « ") + direccion + QStringLiteral(" » de la cuenta « ") + cdCt
                              + QLatin1Char(' ') + kBloques[b] + QStringLiteral(" »"));
        }
    }
    if (!t.confirma())
        MuestraErrorProducido();
    // Counts the owners passed, including those without an address, not the rows written.
    return n;
}

bool GeneraHojaCirculares(const Base& comodos, const AvisosCircular& avisos, std::unique_ptr<QTemporaryFile>& vacia)
{
    avisa(avisos, QStringLiteral("Generando Hoja Excel"));
    const QString carpeta = carpetaHojas();
    CREADIR(carpeta);
    const QString ruta = PideNombreHojaExcel(kTablaCirculares, carpeta + kTablaCirculares + QStringLiteral(".xls"), false);
    if (ruta.isEmpty())
        return false;
    LibroExcel libro;
    HojaExcel& h = libro.anadeHoja(QStringLiteral("Hoja1"));
    const QStringList titulos{QStringLiteral("CdCt"), QStringLiteral("Quien"), QStringLiteral("Nombre"),
                              QStringLiteral("eMail")};
    for (int c = 0; c < titulos.size(); ++c)
        h.ponValor(1, c + 1, titulos[c]);
    // Row 1 holds the titles, so three addresses fill rows 2 to 4.
    int fila = 1;
    for (const FilaCircular& f : FilasCirculares(comodos)) {
        ++fila;
        h.ponValor(fila, 1, f.cdCt);
        h.ponValor(fila, 2, f.quien);
        h.ponValor(fila, 3, f.nombre);
        h.ponValor(fila, 4, f.eMail);
    }
    // `mostrar` is the file handed to the viewer: the requested one, unless saving fails and the
    // temporary one takes its place.
    QString mostrar = ruta;
    QFile::remove(ruta);
    QString error;
    if (!libro.guarda(ruta, &error)) {
        // Clears away whatever a failed save may have left under the chosen name.
        QFile::remove(ruta);
        PonErr(ErrNoCreaFichero, QStringLiteral("GeneraHojaCirculares"),
               QStringLiteral("No se puede grabar el libro «") + ruta + QStringLiteral("»: ") + error);
        MuestraErrorProducido();
        // The spreadsheet opens all the same, on a new workbook with an empty sheet
        // named after the window in front of the new workbook's own.
        vacia = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("frmMandaMails-XXXXXX.xlsx")));
        const LibroExcel nuevo = LibroExcel::NuevoConHoja(QStringLiteral("frmMandaMails"));
        // The file must be opened first, as that creates it and settles its real name.
        // QTemporaryFile deletes it when destroyed, which is why it is handed to the caller
        // instead of staying local.
        if (!vacia->open() || !nuevo.guarda(vacia->fileName())) {
            vacia.reset();
            falloHoja();
            return false;
        }
        mostrar = vacia->fileName();
    }
    // The viewer is an optional hook; without one the workbook is still written and the answer is
    // true.
    if (MuestraHojaExcelActual())
        MuestraHojaExcelActual()(mostrar);
    return true;
}

FinCircular MandaCircular(const Base& kum, const Base& comodos, const AjustesCorreo& ajustes,
                          const DatosCircular& d, const AvisosCircular& avisos)
{
    FinCircular fin;
    fin.comprueba = CompruebaDatosCircular(kum, d.rango, d.asunto, d.texto);
    // `tipo` keeps its initial value Comprobacion here, so the caller looks at `comprueba` for the
    // reason.
    if (fin.comprueba != FinComprueba::Bien)
        return fin;
    avisa(avisos, QStringLiteral("Busca los Datos Indicados"));
    if (!CreaTablaCirculares(comodos)) {
        informa(QStringLiteral("Imposible Generar el Cómodo"));
        fin.tipo = FinCircular::SinComodo;
        return fin;
    }
    // The owners under the range, then the same owners in their order for the gathering:
    // another workstation may have taken them away in between.
    QVariantList valores;
    const QString filtro = FiltroCircular(d.rango, valores);
    bool ok = false;
    const int hay = ValorUnico(kum, QStringLiteral("SELECT COUNT(*) FROM ") + kum.tabla(QStringLiteral("Propi")) + filtro,
                        valores, &ok)
                        .toInt();
    if (!ok)
        MuestraErrorProducido();
    if (hay == 0) {
        informa(QStringLiteral("No existen Propietarios en las Fincas Indicadas"));
        fin.tipo = FinCircular::SinPropietarios;
        return fin;
    }
    const QList<PropietarioCircular> propietarios = PropietariosCircular(kum, d.rango);
    if (propietarios.isEmpty()) {
        informa(QStringLiteral("No se han encontrado PROPIETARIOS de las fincas solicitadas"));
        fin.tipo = FinCircular::PropietariosIdos;
        return fin;
    }
    for (int i = 0; i < d.adjuntos.size(); ++i) {
        // Empty grid rows are skipped but still numbered: with the first row empty and a missing
        // file in the second, `fila` is 2. A folder is refused too, since isFile is false for it.
        if (!d.adjuntos[i].isEmpty() && !QFileInfo(d.adjuntos[i]).isFile()) {
            informa(QStringLiteral("El archivo de la Línea « ") + QString::number(i + 1)
                    + QStringLiteral(" » NO EXISTE"));
            fin.tipo = FinCircular::AdjuntoFalta;
            fin.fila = i + 1;
            return fin;
        }
    }
    const QString cuantos = QString::number(propietarios.size());
    const QString posibles = QStringLiteral("Hay «") + cuantos + QStringLiteral("» POSIBLES mensajes ¿Desea Continuar?");
    if (!preguntaCircular(SaltosDeLinea(6) + posibles + SaltosDeLinea(3), posibles, true)) {
        fin.tipo = FinCircular::NoContinua;
        return fin;
    }
    if (avisos.muestraProceso)
        avisos.muestraProceso();
    avanza(avisos, 0);
    // The count is not used. If the user stops the gathering, the run goes on with the addresses
    // written so far and the last question shows how many there are.
    GrabaDireccionesPropietarios(comodos, propietarios, Mayores().MayorPropietario, avisos);
    avanza(avisos, 100);
    // Read back from the table, so the number asked about and the blind copies come from the same
    // rows.
    const QList<FilaCircular> filas = FilasCirculares(comodos);
    if (filas.isEmpty()) {
        informa(QStringLiteral("No existe ninguna Direccion de «eMail»"));
        fin.tipo = FinCircular::SinDirecciones;
        return fin;
    }
    // The empty sheet shown when the workbook could not be written lasts the run.
    std::unique_ptr<QTemporaryFile> vacia;
    // The workbook is a by-product: giving no file name or failing to write it does not stop the
    // mail.
    GeneraHojaCirculares(comodos, avisos, vacia);
    avisa(avisos, QStringLiteral("Contestar a la pregunta"));

    // Addresses and owners are separate counts: 10 owners may give 12 addresses if some have
    // several blocks filled, or 6 if others have none.
    const QString titulo = QStringLiteral("Hay «") + QString::number(filas.size())
                           + QStringLiteral("» Direcciones de los «") + cuantos
                           + QStringLiteral("» Propietarios encontrados");
    if (!preguntaCircular(SaltosDeLinea(6) + titulo + SaltosDeLinea(2) + QStringLiteral("¿Lanza el envio de los mensajes?")
                      + SaltosDeLinea(5),
                  titulo, true)) {
        fin.tipo = FinCircular::NoLanza;
        return fin;
    }

    MensajeCorreo m;
    // The only visible recipient is the reply address from the settings, so the owners do not see
    // each other's addresses.
    m.para = QStringList{ajustes.direcRespu};
    m.asunto = d.asunto;
    m.texto = d.texto;
    for (const QString& a : d.adjuntos)
        if (!a.isEmpty())
            m.adjuntos << a;
    avanza(avisos, 0);
    for (int i = 0; i < filas.size(); ++i) {
        const FilaCircular& f = filas[i];
        // Counted from zero, so four addresses show 0, 25, 50 and 75. This loop only fills the
        // blind copies; nothing is sent until EnviaCorreo.
        avanza(avisos, redondea(i * 100.0 / filas.size()));
        m.ocultas << f.eMail;
        avisa(avisos, QStringLiteral("Enviará eMail de « ") + f.cdCt + QStringLiteral(" » a ") + f.eMail);
        eventos(3);
    }

    // A copy, because the settings arrive as const and the password may have to be filled in. If
    // it is not completed the run ends with NoLanza, the same as a No to the last question.
    AjustesCorreo a = ajustes;
    // No password kept on this workstation: asked now, kept for this run.
    if (!CompletaClaveCorreo(a, QStringLiteral("Manda eMail (Liquidaciones o Circulares)"))) {
        fin.tipo = FinCircular::NoLanza;
        return fin;
    }
    // Only announces the attachments on the hint line; they travel with the single message below.
    for (const QString& adjunto : m.adjuntos) {
        eventos(3);
        avisa(avisos, QStringLiteral("Envia adjunto ") + adjunto);
    }
    const ResultadoEnvio r = EnviaCorreo(a, m, [&avisos](int p) {
        avanza(avisos, p);
        avisa(avisos, QString::number(p) + QStringLiteral("% completado"));
    });
    avanza(avisos, 100);
    // Done before the result is examined, so a rejected password is not kept for the next circular
    // of the session.
    if (r.claveRechazada)
        OlvidaClaveCorreoDeSesion();
    if (!r.aceptado) {
        MuestraFalloEnvio(r.explicacion);
        avisa(avisos, r.explicacion);
        fin.tipo = FinCircular::Fallido;
        fin.explicacion = r.explicacion;
        return fin;
    }
    fin.tipo = FinCircular::Enviado;
    const QString bien = QStringLiteral("El Mensaje o Mensajes se han enviado correctamente");
    avisa(avisos, bien);
    MuestraMensaje(bien, vbInformation);
    return fin;
}

} // namespace velmor
