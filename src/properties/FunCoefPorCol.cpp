/*
 * Loads, checks and saves the table that shares a property's costs among its owners by column. A
 * MallaTexto carries it all as text: four heading rows (code, title, total and pending), then a
 * row per owner and a column per share. CargaColumnasFinca has to run before
 * CargaPartesPropietarios, which fills the owners' rows by the column codes already there.
 * RevisaColumnas checks the table without touching the base, and GrabaColumnas rewrites the
 * property's rows under the semaphore, provided that HuellaColumnas still gives the fingerprint
 * the caller passes in.
 */
#include "properties/FunCoefPorCol.h"

#include "core/ErroresBd.h"
#include "core/GrabaCambios.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/TrabajoSemaforo.h"
#include "core/Transaccion.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace velmor
{

namespace
{

// In the order of the heading rows: MallaCoefVacia writes entry f in row f, and CargaColumnasFinca
// fills the same four rows.
const QString kEtiquetas[4] = { QStringLiteral("Código Columna"), QStringLiteral("Titulo Columna"),
    QStringLiteral("Total Coef."), QStringLiteral("Pdte.Asignar/Local") };

// Rows per insert statement: well below the bound-value limits of both engines.

QString n(int col)
{
    // Columns are numbered for the user from the first share column: that one is 1, the next 2.
    return QString::number(col - PrimeraColReparto + 1);
}

bool sinCodigoEn(const MallaTexto& m, const QList<bool>& sinCodigo, int fila)
{
    // The list starts at the first owner, so the heading rows are taken off the index. It is
    // needed because an owner with a null code shows NUL, which the blank test alone would take
    // for a code.
    const int i = fila - PrimeraFilaPropietario;
    return (i >= 0 && i < sinCodigo.size() && sinCodigo[i])
        || m.celda(fila, ColCodPropietario).trimmed().isEmpty();
}

} // namespace

MallaTexto MallaCoefVacia()
{
    // The smallest table the window can show: the headings, one empty owner row and one empty
    // share column.
    MallaTexto m(PrimeraFilaPropietario + 1, PrimeraColReparto + 1);
    for (int f = 0; f < 4; ++f)
        m.pon(f, ColLocal, kEtiquetas[f]);
    return m;
}

// Answers the number of columns, 0 when the property has none, or -1 after the error box. In the
// last two cases m is left as it was.
int CargaColumnasFinca(const Base& kum, const QString& cdFin, MallaTexto& m)
{
    auto q = Consulta(kum,
        QStringLiteral("SELECT CdCol, TxDeCol, TotDeCol FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CdCol"),
        { cdFin });
    if (!q) {
        MuestraErrorProducido();
        return -1;
    }
    QList<QStringList> columnas;
    while (q->next()) {
        // The pending row starts as the total with its sign changed. CalculaPendiente later writes
        // the total less the owners' parts over it.
        const Importe total = ImporteDeCampo(q->value(2));
        columnas << QStringList { q->value(0).isNull() ? QString() : Formato000(q->value(0).toInt()),
            q->value(1).toString(), FormatoCoef(total), FormatoCoef(-total) };
    }
    if (columnas.isEmpty())
        return 0;
    // Only the width changes here; the owners' rows are sized when the owners are loaded.
    m.redimensiona(m.filas(), PrimeraColReparto + int(columnas.size()));
    for (int k = 0; k < columnas.size(); ++k)
        for (int f = 0; f < 4; ++f)
            m.pon(f, PrimeraColReparto + k, columnas[k][f]);
    return int(columnas.size());
}

bool TienePropietarios(const Base& kum, const QString& cdFin)
{
    return ValorUnico(kum,
               QStringLiteral("SELECT COUNT(*) FROM ") + kum.tabla(QStringLiteral("Propi"))
                   + QStringLiteral(" WHERE CdFin = ?"),
               { cdFin })
               .toInt()
        > 0;
}

bool CargaPartesPropietarios(const Base& kum, const QString& cdFin, MallaTexto& m, QList<bool>& sinCodigo)
{
    // The CASE puts owners without a code first by itself, since database engines differ on where
    // nulls sort.
    auto q = Consulta(kum,
        QStringLiteral("SELECT CdPro, TxLocal01 FROM ") + kum.tabla(QStringLiteral("Propi"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CASE WHEN CdPro IS NULL THEN 0 ELSE 1 END, CdPro"),
        { cdFin });
    if (!q) {
        MuestraErrorProducido();
        return false;
    }
    QList<QVariantList> propietarios;
    while (q->next())
        propietarios << QVariantList { q->value(0), q->value(1) };
    // A property without owners is refused before m or sinCodigo is touched.
    if (propietarios.isEmpty()) {
        MuestraMensaje(QStringLiteral("¡¡¡  FINCA SIN PROPIETARIOS !!!"), vbInformation);
        return false;
    }

    // Every part of the property at once, by owner and column.
    QHash<QString, QHash<int, QVariant>> partes;
    // One read for the whole property instead of one per cell. Owner codes go to upper case here
    // and in the lookup below, so a difference of case does not lose a part.
    auto p = Consulta(kum,
        QStringLiteral("SELECT CdPro, CdCol, ParDeCol FROM ") + kum.tabla(QStringLiteral("ParteProp"))
            + QStringLiteral(" WHERE CdFin = ?"),
        { cdFin });
    if (!p)
        MuestraErrorProducido();
    while (p && p->next())
        partes[p->value(0).toString().toUpper()][p->value(1).toInt()] = p->value(2);

    // The width set by CargaColumnasFinca is kept. Rows may be left over from another property, so
    // every share cell is emptied before the parts go in.
    m.redimensiona(PrimeraFilaPropietario + int(propietarios.size()), m.columnas());
    sinCodigo = QList<bool>(propietarios.size(), false);
    for (int i = 0; i < propietarios.size(); ++i) {
        const int fila = PrimeraFilaPropietario + i;
        const QVariant& cdPro = propietarios[i][0];
        const QVariant& local = propietarios[i][1];
        // Kept apart from the text, because NUL in the cell cannot be told from a real code.
        // GrabaColumnas needs the list to leave these owners out of its check.
        sinCodigo[i] = cdPro.isNull() || cdPro.toString().trimmed().isEmpty();
        m.pon(fila, ColCodPropietario, cdPro.isNull() ? QStringLiteral("NUL") : cdPro.toString());
        m.pon(fila, ColLocal, local.isNull() ? QStringLiteral("TxLocal NULO") : local.toString());
        for (int c = PrimeraColReparto; c < m.columnas(); ++c)
            m.pon(fila, c, QString());
    }
    for (int c = PrimeraColReparto; c < m.columnas(); ++c) {
        // A column whose code is not a number gets no parts, but its pending figure is still
        // worked out.
        if (EsNumero(m.celda(FilaCodigoCol, c))) {
            const int cdCol = EnteroDe(m.celda(FilaCodigoCol, c));
            for (int i = 0; i < propietarios.size(); ++i) {
                // By the code the row shows: "NUL" for an owner without one.
                const auto porPropietario
                    = partes.constFind(m.celda(PrimeraFilaPropietario + i, ColCodPropietario).toUpper());
                if (porPropietario == partes.cend())
                    continue;
                // A part that was never stored comes back as a null value and leaves the cell
                // empty, which differs from a stored zero.
                const QVariant parte = porPropietario->value(cdCol);
                if (!parte.isNull())
                    m.pon(PrimeraFilaPropietario + i, c, FormatoCoef(ImporteDeCampo(parte)));
            }
        }
        CalculaPendiente(m, c);
    }
    return true;
}

QString TextoPendiente(const QString& total, const QList<QString>& partes)
{
    // Total less every readable part: 100 with parts 60 and 25.5 leaves 14.5. Parts beyond the
    // total give a negative figure, and cells that cannot be read are passed over.
    Importe pendiente = LeeImporte(total, 4).value_or(Importe());
    for (const QString& p : partes)
        if (const auto parte = LeeImporte(p, 4))
            pendiente -= *parte;
    return FormatoCoef(pendiente);
}

void CalculaPendiente(MallaTexto& m, int col)
{
    // The heading rows stay out of the sum: only rows from the first owner down are gathered. Run
    // it again after a change in the column's total or parts, as RevisaColumnas trusts the pending
    // cell.
    QList<QString> partes;
    partes.reserve(m.filas());
    for (int f = PrimeraFilaPropietario; f < m.filas(); ++f)
        partes << m.celda(f, col);
    m.pon(FilaPendienteCol, col, TextoPendiente(m.celda(FilaTotalCol, col), partes));
}

std::optional<FalloColumnas> RevisaColumnas(const MallaTexto& m)
{
    // Stops at the first fault found. The limits on codes need the count and the highest code of
    // all the columns, so they come after the loop.
    int codificadas = 0;
    int mayor = 0;
    for (int c = PrimeraColReparto; c < m.columnas(); ++c) {
        auto falla = [&](const QString& texto) { return FalloColumnas { texto, PrimeraFilaPropietario, c }; };
        // These number tests come first because the amounts below are dereferenced without asking
        // whether LeeImporte could read them.
        if (!EsNumero(m.celda(FilaCodigoCol, c)))
            return falla(
                QStringLiteral("El Código de la Columna ") + n(c) + QStringLiteral(" no es un número"));
        if (!EsNumero(m.celda(FilaTotalCol, c)))
            return falla(
                QStringLiteral("Total Partes de la Columna ") + n(c) + QStringLiteral(" no es un número"));
        if (!EsNumero(m.celda(FilaPendienteCol, c)))
            return falla(QStringLiteral("Partes Pendientes de la Columna ") + n(c)
                + QStringLiteral(" no es un número"));
        // Every column must be fully shared out, one without a code included: a pending 0.5 or
        // -0.5 is refused alike.
        if (!LeeImporte(m.celda(FilaPendienteCol, c), 4)->esCero())
            return falla(
                QStringLiteral("El Pendiente de la Columna ") + n(c) + QStringLiteral(" no es CERO"));
        const int codigo = EnteroDe(m.celda(FilaCodigoCol, c));
        const bool conTitulo = !m.celda(FilaTituloCol, c).isEmpty();
        const bool conPartes = !LeeImporte(m.celda(FilaTotalCol, c), 4)->esCero();
        // A code needs both a title and a total other than zero; a column with code 0 may have
        // neither.
        if (codigo != 0) {
            if (!conTitulo)
                return falla(QStringLiteral("Columna ") + n(c) + QStringLiteral(" sin Título"));
            if (!conPartes)
                return falla(QStringLiteral("Columna ") + n(c) + QStringLiteral(" sin Partes de Reparto"));
            ++codificadas;
            mayor = qMax(mayor, codigo);
        } else {
            if (conTitulo)
                return falla(QStringLiteral("Columna ") + n(c) + QStringLiteral(" SIN Código y CON Título"));
            if (conPartes)
                return falla(QStringLiteral("Columna ") + n(c)
                    + QStringLiteral(" SIN Código y CON Partes de Reparto"));
        }
    }

    // The ceiling goes by brackets of coded columns and not by their exact number. Three columns
    // may use codes 1, 2 and 4 but not 5; five columns may reach 6 but not 7.
    auto hasta = [](int tope) {
        const QString t = Formato000(tope);
        return FalloColumnas { QStringLiteral("Finca hasta con ") + QString::number(tope)
            + QStringLiteral(" columnas. No utilizar Código Superior a ") + t };
    };
    if (codificadas >= 1 && codificadas <= 4) {
        if (mayor > 4)
            return hasta(4);
    } else if (codificadas == 5 || codificadas == 6) {
        if (mayor > 6)
            return hasta(6);
    } else if (codificadas == 7 || codificadas == 8) {
        if (mayor > 8)
            return hasta(8);
    } else {
        // Reached with no coded column or with more than eight. Then the count itself is the
        // limit: with nine coded columns a code of 10 is refused. Code 0 passes, so columns
        // without a code are not stopped here.
        for (int c = PrimeraColReparto; c < m.columnas(); ++c) {
            const int codigo = EnteroDe(m.celda(FilaCodigoCol, c));
            if (codigo > codificadas || codigo < 0)
                return FalloColumnas { QStringLiteral("El Código de la columna ") + m.celda(FilaCodigoCol, c)
                    + QStringLiteral(" no está entre 001 y ") + Formato000(codificadas) };
        }
    }

    // Codes are compared as text, so this counts on the code cells sharing one form, such as that
    // of Formato000. Two columns both showing the zero code are refused as well.
    for (int a = PrimeraColReparto; a < m.columnas(); ++a)
        for (int b = a + 1; b < m.columnas(); ++b)
            if (m.celda(FilaCodigoCol, a) == m.celda(FilaCodigoCol, b))
                return FalloColumnas { QStringLiteral("Columnas ") + n(a) + QStringLiteral(" y ") + n(b)
                        + QStringLiteral(" con mismo Código o Grupo"),
                    PrimeraFilaPropietario, a };
    return std::nullopt;
}

bool CompruebaDatosColumnas(const MallaTexto& m, QPoint& celda)
{
    const std::optional<FalloColumnas> fallo = RevisaColumnas(m);
    if (!fallo)
        return true;
    MuestraMensaje(fallo->mensaje, vbInformation);
    // The point is (column, row), the reverse of the row and column order of MallaTexto. celda is
    // left untouched when the data pass.
    celda = QPoint(fallo->col, fallo->fila);
    return false;
}

namespace
{

// Replaces all the property's columns and parts instead of looking for what changed. It counts on
// the caller's transaction: a failure after the deletes would otherwise leave the property without
// them.
bool escribeColumnas(const Base& kum, const QString& cdFin, const MallaTexto& m)
{
    for (const char* tabla : { "TxDeCol", "ParteProp" })
        if (!Ejecuta(kum,
                QStringLiteral("DELETE FROM ") + kum.tabla(QLatin1String(tabla))
                    + QStringLiteral(" WHERE CdFin = ?"),
                { cdFin }))
            return false;

    QList<QVariantList> columnas;
    for (int c = PrimeraColReparto; c < m.columnas(); ++c)
        columnas << QVariantList { cdFin, EnteroDe(m.celda(FilaCodigoCol, c)), m.celda(FilaTituloCol, c),
            QVariant::fromValue(LeeImporte(m.celda(FilaTotalCol, c), 4).value_or(Importe())) };
    if (!InsertaFilas(kum, QStringLiteral("TxDeCol"), { "CdFin", "CdCol", "TxDeCol", "TotDeCol" }, columnas))
        return false;

    // The count follows the table's width, so a share column without a code is counted too: six
    // share columns store 6.
    if (!Ejecuta(kum,
            QStringLiteral("UPDATE ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" SET NdCols = ? WHERE CdFin = ?"),
            { m.columnas() - PrimeraColReparto, cdFin }))
        return false;

    QList<QVariantList> partes;
    for (int f = PrimeraFilaPropietario; f < m.filas(); ++f)
        for (int c = PrimeraColReparto; c < m.columnas(); ++c) {
            // A column without a title stores no parts. RevisaColumnas has refused titles missing
            // on coded columns, so after that check these are the ones with code 0.
            if (m.celda(FilaTituloCol, c).isEmpty())
                continue;
            // A cell that cannot be read gives no row at all, and loads again as an empty cell.
            const std::optional<Importe> parte = LeeImporte(m.celda(f, c), 4);
            if (!parte)
                continue;
            // An owner without a code keeps its parts under the code its row shows.
            partes << QVariantList { cdFin, m.celda(f, ColCodPropietario),
                EnteroDe(m.celda(FilaCodigoCol, c)), QVariant::fromValue(*parte) };
        }
    return InsertaFilas(kum, QStringLiteral("ParteProp"), { "CdFin", "CdPro", "CdCol", "ParDeCol" }, partes);
}

} // namespace

std::optional<QString> HuellaColumnas(const Base& kum, const QString& cdFin)
{
    // The fixed order makes equal rows give an equal text whenever it is taken. The columns read
    // are those that escribeColumnas writes; one added there belongs here too.
    const auto columnas = HuellaFilas(kum,
        QStringLiteral("SELECT CdCol, TxDeCol, TotDeCol FROM ") + kum.tabla(QStringLiteral("TxDeCol"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CdCol"),
        { cdFin });
    const auto partes = HuellaFilas(kum,
        QStringLiteral("SELECT CdPro, CdCol, ParDeCol FROM ") + kum.tabla(QStringLiteral("ParteProp"))
            + QStringLiteral(" WHERE CdFin = ? ORDER BY CdPro, CdCol"),
        { cdFin });
    if (!columnas || !partes)
        return std::nullopt;
    // The separator keeps the two tables apart, so rows of one cannot be taken for rows of the
    // other.
    return *columnas + QChar(0x1d) + *partes;
}

// huella must be the value HuellaColumnas gave when m was loaded, and sinCodigo the list from
// CargaPartesPropietarios for the same rows. RevisaColumnas is not called here, so the caller
// checks the data first.
Grabacion GrabaColumnas(const Base& kum, const Base& dalVex, const QString& cdFin, const MallaTexto& m,
    const QList<bool>& sinCodigo, const QString& huella, std::chrono::milliseconds espera)
{
    TrabajoSemaforo t;
    t.origen = QStringLiteral("GrabaColumnas");
    t.semaforo = dalVex;
    t.espera = espera;
    t.trabajo = [&](SalidaTrabajo& s) {
        // Compared inside the job, so no other save under the same semaphore can come between the
        // comparison and the write.
        const auto ahora = HuellaColumnas(kum, cdFin);
        if (!ahora)
            return false;
        if (*ahora != huella) {
            s.rechazo = QStringLiteral("Otro puesto ha cambiado las Columnas o las Partes de la Finca ") + cdFin
                + QStringLiteral(" desde que se abrió esta ventana: NO SE HA GRABADO.") + SaltosDeLinea(2)
                + QStringLiteral("Vuelva a seleccionar la Finca para verlas como están ahora y repita sus cambios");
            return false;
        }
        // The property and the owners given parts, read again under the lock.
        QVariantList propietarios;
        for (int f = PrimeraFilaPropietario; f < m.filas(); ++f)
            for (int c = PrimeraColReparto; c < m.columnas(); ++c)
                if (!m.celda(FilaTituloCol, c).isEmpty() && LeeImporte(m.celda(f, c), 4)
                    && !sinCodigoEn(m, sinCodigo, f))
                    propietarios << m.celda(f, ColCodPropietario);
        // Three answers are told apart: nothing when the read failed, an empty text when the
        // property is there, and otherwise the refusal to show.
        const auto falta = FaltaRegistro(kum,
            { QStringLiteral("Finca"), QStringLiteral("CdFin"), QStringLiteral("la"),
                QStringLiteral("Finca") },
            { cdFin }, {}, QStringLiteral("grabar sus Columnas"));
        if (!falta || !falta->isEmpty()) {
            s.rechazo = falta.value_or(QString());
            return false;
        }
        // The codes are looked for among this property's owners only. An owner with parts in three
        // columns is in the list three times, which changes nothing in the answer. Owners without
        // a code were left out above, since NUL would not be found.
        const auto sinPropietario = RegistrosQueFaltan(kum, QStringLiteral("Propi"), QStringLiteral("CdPro"),
            propietarios, QStringLiteral("CdFin = ?"), { cdFin });
        if (!sinPropietario)
            return false;
        // Only the first missing owner is named, after the property code; one is enough to refuse
        // the save.
        if (!sinPropietario->isEmpty()) {
            s.rechazo = TextoFaltaRegistro({}, QStringLiteral("el"), QStringLiteral("Propietario"),
                cdFin + u' ' + sinPropietario->first(), QStringLiteral("grabar sus Partes"));
            return false;
        }
        // The last step, once every check has passed: a refusal above leaves the tables unwritten.
        return escribeColumnas(kum, cdFin, m);
    };
    return FinDeTrabajo<Grabacion>(TrabajaBajoSemaforo(t));
}

} // namespace velmor
