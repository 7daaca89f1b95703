/*
 * Turns the constant model tables into stored rows and registers the functions that do so.
 * InstalaModelosBase builds one seeder per listing; a seeder that needs decimals has leeDecimales
 * as its listo step, which leaves the figure in decimalesLeidos for the writer to pick up. The
 * writers of the tables end in EscribeModeloBase, which merges table and stored rows in memory
 * before saving anything. The receipt has an extra path that brings an already stored model up to
 * date.
 */
#include "layouts/ModelosBase.h"

#include "accounting/AjustesKum.h"
#include "core/Estado.h"
#include "core/FlsGranGuia.h"
#include "core/FunHistoria.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "layouts/FunListaTbq.h"
#include "platform/Impresora.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace velmor
{

namespace
{

const QString kModeloBase = QStringLiteral("00");

// A text field as the row assigns it: Null when not assigned, an empty text kept empty.
QVariant texto(const char* s)
{
    if (!s)
        return {};
    if (!*s)
        return QStringLiteral("");
    return QString::fromUtf8(s);
}

QVariant numero(qint32 n)
{
    return n == kNulo ? QVariant() : QVariant(n);
}

// The decimals read just before a model that takes them is written.
std::optional<int>& decimalesLeidos()
{
    // One value shared by the seeders, so a writer has to run after its own listo step and before
    // another reading replaces the figure.
    static std::optional<int> d;
    return d;
}

bool leeDecimales()
{
    // A failed reading also overwrites the old value, so decimals read earlier for another company
    // cannot linger.
    decimalesLeidos() = DecimalesMonedaBase();
    return decimalesLeidos().has_value();
}

// The fallback 0 would be stored as a real number of decimals, hence the need for a successful
// leeDecimales first. Inside EscribeModeloBase the parameter of the same name hides this function.
int decimales()
{
    return decimalesLeidos().value_or(0);
}

int altoPagina()
{
    return AltoPapelTwips(ImpresoraPrograma());
}

SembradorModelo sembrador(const QString& listado, std::function<bool()> escribe, bool usaDecimales)
{
    SembradorModelo s { listado, std::move(escribe) };
    if (usaDecimales)
        s.listo = leeDecimales;
    // The listing's default model, created with "00" when missing.
    s.despues = [listado] { VlrIniModeloPredeter(listado, QStringLiteral("G"), QString()); };
    return s;
}

using EscritorLista = bool (*)(const QString&, const QString&, int);

SembradorModelo sembradorLista(const char* listado, EscritorLista escribe)
{
    const QString l = QString::fromLatin1(listado);
    // The lambda outlives this call, so it captures by value; decimales() is called when it runs,
    // not when it is registered.
    return sembrador(
        l, [l, escribe] { return escribe(l, kModeloBase, decimales()); }, true);
}

} // namespace

bool EscribeModeloBase(const QString& listado, const QString& modelo, std::span<const FilaModeloBase> filas,
    int decimales, int altoPagina)
{
    const QString l = listado.toUpper();
    const QString m = modelo.toUpper();
    bool ok = false;
    // A false result can mean no frontier or a failed read; ok tells them apart.
    if (ExisteFronteraModelo(l, m, &ok))
        return true;
    if (!ok)
        return false;
    // The model's rows made in memory (a row two elements name takes both) from those
    // stored, the new ones added in sets after the stored ones are saved.
    QList<FilaDefLista> hechas = LeeModelo(l, m, &ok);
    if (!ok)
        return false;
    const qsizetype guardadas = hechas.size();
    QHash<int, qsizetype> porCola;
    QSet<qsizetype> tocadas;
    // Positions are kept rather than references because appending to hechas may move its rows.
    for (qsizetype i = 0; i < hechas.size(); ++i)
        porCola.insert(hechas.at(i).Cola, i);
    for (const FilaModeloBase& d : filas) {
        // With hasta at 0 the maximum is cola itself and the loop runs once; 79 with hasta 85 runs
        // seven times.
        for (int cola = d.cola; cola <= std::max(d.cola, d.hasta); ++cola) {
            auto it = porCola.constFind(cola);
            if (it == porCola.constEnd()) {
                FilaDefLista nueva;
                nueva.QueListado = l;
                nueva.QueModelo = m;
                nueva.Cola = cola;
                hechas.append(nueva);
                it = porCola.insert(cola, hechas.size() - 1);
            }
            tocadas.insert(*it);
            FilaDefLista& f = hechas[*it];
            // The test is on the pointer: nullptr leaves the row's present value, while an empty
            // text is assigned.
            if (d.zona)
                f.ZonaCampo = texto(d.zona);
            if (d.varMem)
                f.VarMem = texto(d.varMem);
            if (d.txLin)
                f.TxLin = texto(d.txLin);
            if (d.toolTip)
                f.ToolTip = texto(d.toolTip);
            if (d.seImprime)
                f.SeImprime = texto(d.seImprime);
            if (d.ndDeci != kNulo)
                f.NdDeci = d.ndDeci == kDeciMoneda ? decimales : d.ndDeci;
            // This has to follow the NdDeci assignment, because the frontier's NdDeci is the
            // number of documents per sheet. A page of 16838 twips with 3 gives 5612; the minimum
            // of 1 avoids dividing by zero.
            if (d.top == kAltoDocto) {
                // One document's height: the page over the documents per sheet, whole part.
                if (altoPagina <= 0) {
                    PonErr(E_FAIL_, QStringLiteral("EscribeModeloBase"),
                        QStringLiteral("No se puede leer el alto del papel de la impresora"));
                    return false;
                }
                const int porHoja = std::max(1, f.NdDeci.toInt());
                f.Top = altoPagina / porHoja;
            } else if (d.top != kNulo) {
                f.Top = d.top;
            }
            if (d.left != kNulo)
                f.Left = numero(d.left);
            if (d.width != kNulo)
                f.Width = numero(d.width);
            if (d.height != kNulo)
                f.Height = numero(d.height);
            AsignaFuenteDefLista(f, d.tamano, d.negrita, QStringLiteral("Arial"), false, false, 0, false);
        }
    }
    // Stored rows that the table does not name are left alone, and a failed save returns before
    // the new rows are inserted.
    for (qsizetype i = 0; i < guardadas; ++i)
        if (tocadas.contains(i) && !GrabaFilaDefLista(hechas[i]))
            return false;
    // New rows were appended behind the stored ones, so this tail holds exactly them, in table
    // order.
    return InsertaFilasDefLista(hechas.mid(guardadas));
}

std::optional<int> DecimalesMonedaBase()
{
    const EstadoSesion& e = Estado();
    const Base velmor = e.ConexionVelmor;
    if (e.KeyEmpActiva.isEmpty() || !velmor.valida())
        return std::nullopt;
    bool ok = false;
    const QString moneda = CosaDeGranGuiaAdo(QStringLiteral("G"), QStringLiteral("MONEDABASE"),
        QStringLiteral("EURO"), QStringLiteral("DalVex"), QString(), &ok);
    if (!ok)
        return std::nullopt;
    const QVariant d = ValorUnico(velmor,
        QStringLiteral("SELECT DIV_Deci FROM ") + velmor.tabla(QStringLiteral("Divisas"))
            + QStringLiteral(" WHERE DIV_CdDiv = ?"),
        { moneda }, &ok);
    // A missing value gives nothing instead of 0, since 0 is a valid number of decimals.
    if (!ok || !d.isValid() || d.isNull())
        return std::nullopt;
    return d.toInt();
}

bool AnadeFilaTardiaRecibo(int revision)
{
    if (revision <= 35)
        return true;
    const QString l = QStringLiteral("RboNegKum").toUpper();
    bool ok = false;
    // Only a receipt model written by an older release lacks the row; a missing model is
    // written whole by its writer.
    if (!ExisteFronteraModelo(l, kModeloBase, &ok))
        return ok;
    {
        Transaccion t(Estado().BaseListaTbq.sesion());
        if (!t.activa())
            return false;
        FilaDefLista f;
        PosicionaDefLista(f, 54, l, kModeloBase);
        // An existing row is never edited.
        if (f.Recno != 0)
            return true;
        // These values repeat row 54 of the receipt table; both must change together or old and
        // new models will differ.
        f.ZonaCampo = QStringLiteral("U");
        f.VarMem = QStringLiteral("<TxFin");
        f.ToolTip = QStringLiteral("Nombre o titulo de la cuenta de la Finca");
        f.SeImprime = QStringLiteral("S");
        f.Top = 2415;
        f.Left = 1770;
        f.Width = 8985;
        f.Height = 270;
        if (PonFuenteDefLista(f, 8, false, QStringLiteral("Arial"), false, false, 0, false) && t.confirma())
            return true;
    }
    // Another workstation added it at the same moment.
    const ErrorProducido error = Err();
    // The error was copied before this read, so the original failure can be put back whatever the
    // read leaves pending.
    FilaDefLista otra;
    PosicionaDefLista(otra, 54, l, kModeloBase);
    if (otra.Recno != 0) {
        LimpiaErr();
        return true;
    }
    PonErr(error.numero, error.origen, error.descripcion);
    return false;
}

bool FaltaFilaTardiaRecibo(int revision)
{
    const QString l = QStringLiteral("RboNegKum").toUpper();
    // A missing model does not count as lacking the row, because its writer includes it.
    if (revision <= 35 || !ExisteFronteraModelo(l, kModeloBase))
        return false;
    FilaDefLista f;
    PosicionaDefLista(f, 54, l, kModeloBase);
    return f.Recno == 0;
}

void InstalaModelosBase()
{
    QList<SembradorModelo> s {
        sembradorLista("Preliq4C", GeneraModeloPreliq),
        sembradorLista("Preliq6C", GeneraModeloPreliq),
        sembradorLista("Preliq8C", GeneraModeloPreliq),
        sembradorLista("Liquid4C", GeneraModeloLiquid),
        sembradorLista("Liquid6C", GeneraModeloLiquid),
        sembradorLista("Liquid8C", GeneraModeloLiquid),
        sembradorLista("RelGtos", GeneraModeloRelGtos),
        sembradorLista("BalLiqLis", GeneraModeloBalLiqLis),
        sembrador(
            QStringLiteral("FraHonor"),
            [] { return GeneraModeloFraHonor(QStringLiteral("FraHonor"), kModeloBase, altoPagina()); },
            false),
        sembrador(
            QStringLiteral("RboNegKum"),
            [] {
                return GeneraModeloRecibo(
                    QStringLiteral("RboNegKum"), kModeloBase, decimales(), altoPagina());
            },
            true),
    };
    // The receipt model of an older release: its late row added, its old default boxes
    // mended once per layout base.
    const QString recibo = QStringLiteral("RboNegKum");
    const QString marca = QStringLiteral("CAJAS1");
    PonSembradoresModelos(std::move(s),
        { recibo,
            [recibo, marca] {
                // The boxes are mended only once the row is in place; the check below reports work
                // pending if either step is.
                return AnadeFilaTardiaRecibo(VersionDelPrograma().revision)
                    && MiendaCajasModelo(recibo, CajasMendadasRecibo(), marca);
            },
            {}, {},
            [recibo, marca] {
                return FaltaFilaTardiaRecibo(VersionDelPrograma().revision)
                    || FaltaMendarCajasModelo(recibo, marca);
            } });
}

} // namespace velmor
