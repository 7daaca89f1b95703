/*
 * Prints the expense settlements of one property, date and type, up to three documents per owner:
 * on paper, or as a PDF with a mail queue row where that address has a mail.
 * CompruebaYSeleccionaPuertas reads all the data into a SeleccionImpreLiquid; ListaRelacionGastos
 * loads the layout once and, for each document, fills the variables, groups the lines and composes
 * pages on a copy. PDFs move in batches: work-table rows written, files drawn by the workers,
 * queue rows committed last. Drawn files are paired with their documents by position, so the
 * hand-over order must hold. Other functions find and open the settlement base.
 */
#include "settlement/FunImpreLiquid.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunAbreBase.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "core/Transaccion.h"
#include "layouts/DestinoImpresion.h"
#include "layouts/EscribePdf.h"
#include "layouts/TallerPdf.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "schema/AbreBaseLiqDeFin.h"
#include "settlement/ControlesFinca.h"
#include "settlement/ElementosRelacion.h"
#include "settlement/FunImpreFraHono.h"
#include "settlement/FunImprePreLiq.h"
#include "settlement/FunLiquid.h"
#include "settlement/TablasImpreLiquid.h"
#include "shell/Enlaces.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlRecord>

#include <cmath>
#include <deque>
#include <variant>

namespace velmor
{

namespace
{

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
constexpr std::int32_t kErrDivisionPorCero = 11;
// The position of a letter here is the index into the name, address, town and title arrays below
// and into the three mail addresses of an owner: P is 0, C is 1, O is 2. Changing the order means
// changing all of them.
const QString kClases = QStringLiteral("PCO");
// The PDFs whose work-table rows, and then queue rows, are written together.
constexpr size_t kPdfsPorLote = 32;

// Field names are lowered to meet the keys made by filaComoMapa. An absent field and a null one
// both give an empty text.
QString texto(const QVariantMap& m, const char* campo)
{
    const QVariant v = m.value(QString::fromLatin1(campo).toLower());
    return v.isNull() ? QString() : v.toString();
}

Importe importe(const QVariantMap& m, const char* campo) { return ImporteDe(m.value(QString::fromLatin1(campo).toLower())); }

QVariantMap filaComoMapa(const fincas::Filas& f, const QVariantList& fila)
{
    QVariantMap m;
    for (int i = 0; i < f.campos.count(); ++i)
        m.insert(f.campos.fieldName(i).toLower(), fila.value(i));
    return m;
}

// Owner codes are stored and looked up through this same form, so " 12a" in one table meets "12A"
// in another. A lookup that skipped it could miss the owner's shares or addresses.
QString clave(const QString& s) { return s.trimmed().toUpper(); }

void aviso(const QString& m, int despues)
{
    MuestraCaja(SaltosDeLinea(6) + m + SaltosDeLinea(despues), vbInformation, m);
}

const char* const kCamposNombre[3] = { "TxPropi", "TxCorre", "TxOtraD" };
const char* const kCamposDirec[3] = { "DirPropi", "DirCorre", "DirOtraD" };
const char* const kCamposMuni[3] = { "MuniPropi", "MuniCorre", "MuniOtraD" };
const char* const kTitulos[3] = { "Liquidacion 'Propietario' ", "Liquidacion 'Correspondencia' ", "Liquidacion 'Otra Direc' " };

// One settlement relation on the loaded model; a copy of a loaded one serves each document.
class ImpresionLiquid : public ElementosRelacion
{
public:
    ImpresionLiquid() { pasoAPaso = true; }

    // Lays the whole relation out on this object: heading, groups with their lines, then the foot
    // and the total box. False means only that the user stopped; the pages made so far are then
    // given up by the caller.
    bool compone(const DocumentoLiquid& d, bool marcos, const SigueImpreLiquid& sigue)
    {
        const auto sigueR = [&] { return !sigue || sigue(false); };
        vars = d.variables;
        // Rules are only ever switched off here; with marcos true the value loaded with the model
        // stays.
        if (!marcos)
            conRayas = QStringLiteral("N");
        // The sheet number and the nine column totals must start from zero before the first
        // heading is drawn.
        HojaActual = 0;
        TotalesColumna = QList<Importe>(9);
        cabeceraHojaRelacion();
        for (const GrupoLiquid& g : d.grupos) {
            // A group without opening text, which a PDF has when the column is missing from the
            // history, goes straight to its lines.
            if (!g.inicio.isEmpty())
                lineaGrupo(true, g.columna, g.titulo, g.partes, {});
            for (const auto& l : g.lineas) {
                // A stop gives up the whole job: nothing of it is printed.
                if (!sigueR())
                    return false;
                // The position is moved before a line is drawn, and a line may end exactly on the
                // frontier. With a line height of 240 and a frontier of 10000, position 9760 still
                // fits, while 9800 would reach 10040 and starts a new sheet, whose heading
                // replaces the step down.
                if (PosicionY + alto(0) > frontera(1))
                    cabeceraHojaRelacion();
                else
                    PosicionY += alto(0);
                lineaGastoRelacion(l.first, l.second);
            }
            lineaGrupo(false, g.columna, g.titulo, g.partes, g.parte);
        }
        if (!sigueR())
            return false;
        // The foot hangs from the frontier and not from the last line, so it falls at the same
        // height however few lines the last sheet has.
        PosicionY = frontera(1) + gap(10);
        lineaEspecialRelacion(10);
        TotalGeneral = d.otrosCargos;
        pieRelacion();
        recuadroTotal();
        return true;
    }
};

std::optional<DocumentoTwips> compone(
    const ImpresionLiquid& modelo, const DocumentoLiquid& d, bool marcos, const SigueImpreLiquid& sigue)
{
    // Works on a copy, so the loaded model stays as it was and serves the next document without
    // being read again.
    ImpresionLiquid i = modelo;
    if (!i.compone(d, marcos, sigue))
        return std::nullopt;
    return i.documento();
}

QString nombrePropietario(const SeleccionImpreLiquid& s, const QVariantMap& puerta)
{
    return QStringLiteral("«") + s.cdFin + QStringLiteral("» «") + texto(puerta, "CdPro") + QStringLiteral("»");
}

void avisaPdfFallido(const SeleccionImpreLiquid& s, const QVariantMap& puerta, const QString& porque)
{
    MuestraMensaje(QStringLiteral("No se ha generado el PDF de la Liquidación del Propietario ") + nombrePropietario(s, puerta)
            + QStringLiteral(": ") + porque,
        vbExclamation);
}

// A PDF composed and ready to be written: its file and what its queue row needs.
struct PdfLiquid {
    QString fichero;
    // Points at the owner's row held by the caller, in a run an element of s.puertas. The
    // selection must therefore outlive this object and its list must not change meanwhile.
    const QVariantMap* puerta = nullptr;
    QString direccion;
    DocumentoTwips documento;
    FilasComodos filas; // its rows in the work tables, until written
};

// The checks and the document composed from its work-table rows; nothing written yet.
std::variant<PdfLiquid, FinPdfLiquid> preparaPdf(const ImpresionLiquid& modelo, const SeleccionImpreLiquid& s,
    const QVariantMap& puerta, const QString& clase, const QString& direccion, const DocumentoLiquid& d,
    const SigueImpreLiquid& sigue, bool& tablasHechas, const RotuloImpreLiquid& rotulo = {})
{
    const QString cdPro = texto(puerta, "CdPro");
    // Shows the reason with the owner's name at once and gives the result to return, so the
    // callers only have to count the failure.
    const auto falla = [&](const QString& porque) {
        avisaPdfFallido(s, puerta, porque);
        return FinPdfLiquid::Fallido;
    };
    if (const QString m = CompruebaDireccionCorreo(direccion, s.cdFin, cdPro); !m.isEmpty()) {
        MuestraMensaje(m, vbExclamation);
        return FinPdfLiquid::Fallido;
    }
    // These codes are tested before a file name is built from them, so a slash, a dot or a blank
    // in one of them ends this document here and not in a path.
    for (const QString& parte : { s.cdFin, cdPro, s.tipo, clase, Estado().KeyEmpActiva })
        if (!ParteDeRutaSegura(parte))
            return falla(QStringLiteral("«") + parte + QStringLiteral("» no vale como parte del nombre del fichero"));
    const QString fichero = NombreDocumentoPdf(s.cdFin, cdPro, s.fecha, s.tipo, clase);
    // The file name without its last extension is the document's key in the work tables, which
    // ties its rows to its file.
    const QString documento = QFileInfo(fichero).completeBaseName();
    // The work tables are built once a run; the document is drawn from the rows they
    // will hold, written with those of the documents handed over with it.
    if (!tablasHechas) {
        // The hourglass while the tables are built.
        PunteroEspera(true);
        if (rotulo)
            rotulo(QStringLiteral("Genera Comodos para posterior Impresión de las Liquidaciones"), false);
        const bool hechas = GeneraComodosLiquidacion();
        PunteroEspera(false);
        if (!hechas)
            return falla(QStringLiteral("sin tablas de trabajo"));
    }
    // Set only after a build that worked: when the tables fail, this document fails and the next
    // one tries again. The flag belongs to the caller, so it lasts for the run.
    tablasHechas = true;
    FilasComodos filas = FilasComodosLiquidacion(documento, d);
    if (sigue && !sigue(false))
        return FinPdfLiquid::Parado;
    // The pages are composed from the rows and not from d, so the PDF shows what the work tables
    // will hold. The false leaves the rules out of PDFs, whatever was chosen for paper.
    auto doc = compone(modelo, DocumentoDeComodos(filas), false, sigue);
    if (!doc)
        return FinPdfLiquid::Parado;
    return PdfLiquid { fichero, &puerta, direccion, std::move(*doc), std::move(filas) };
}

// Hands the file to the workers: the drawing holds its own copy of the pages.
void encargaPdf(TallerPdf& taller, const QString& carpeta, const PdfLiquid& p)
{
    // The measurer is released from this copy before it is moved into the drawing, which runs on a
    // worker; p keeps its own document.
    DocumentoTwips hojas = p.documento;
    hojas.SueltaMedidor();
    taller.Encarga(carpeta, p.fichero, [doc = std::move(hojas)](LienzoTwips& l) {
        for (int h = 1; h <= doc.NdHojas(); ++h) {
            // The canvas already starts on its first page, so a new one is asked for from the
            // second sheet on. A page that cannot be opened ends the drawing with false.
            if (h > 1 && !l.NuevaPagina())
                return false;
            doc.PintaHoja(h, l);
        }
        return true;
    });
}

struct CuentaPdfs {
    int hechos = 0;
    int fallidos = 0;
};

// The files done, in the run's order: a file not written is reported naming its owner;
// the queue rows of the complete ones are committed together. A refused row is shown
// once the others are committed, so that no box waits while the bases are locked.
CuentaPdfs terminaPdfs(const SeleccionImpreLiquid& s, const std::vector<std::pair<PdfLiquid, ResultadoPdf>>& listos)
{
    // Each result falls in one of three cases: written, failed or cancelled. A cancelled one is
    // neither reported nor counted, so done plus failed can be less than the number of files.
    CuentaPdfs c;
    int completos = 0;
    for (const auto& [p, r] : listos)
        if (r.escrito)
            ++completos;
        else if (!r.cancelado) {
            avisaPdfFallido(s, *p.puerta, r.error);
            ++c.fallidos;
        }
    if (completos == 0)
        return c;
    std::vector<ErrorProducido> rechazos;
    {
        Transaccion lote(Estado().DaoBaseKum.sesion());
        if (!lote.activa())
            rechazos.push_back(Err());
        else {
            QList<FilaColaLiquid> filas;
            for (const auto& [p, r] : listos)
                if (r.escrito)
                    filas << FilaColaLiquid { p.fichero, p.direccion, p.puerta };
            // A row refused on its own is left in rechazos and the others still go to the commit.
            // If the commit itself fails, none of the rows counts as done.
            c.hechos = int(GrabaColaLiquid(filas, rechazos).count(true));
            if (c.hechos > 0 && !lote.confirma()) {
                rechazos.push_back(Err());
                c.hechos = 0;
            }
        }
    }
    // Files written but left without a queue row count as failures: 10 written and 9 rows accepted
    // add 1, and a refused commit adds all 10.
    c.fallidos += completos - c.hechos;
    for (const ErrorProducido& e : rechazos) {
        // The box shows the pending error, so each one kept aside is made pending again just
        // before its box.
        PonErr(e.numero, e.origen, e.descripcion);
        MuestraErrorProducido();
    }
    return c;
}

// The queue rows of the documents composed held for the run, their work-table rows
// written together, then the documents to the workers. When the base refuses the rows,
// each document's on its own: one it refuses is reported naming its owner and is not
// drawn. Answers how many failed.
int entregaPdfs(TallerPdf& taller, const QString& carpeta, const SeleccionImpreLiquid& s, std::vector<PdfLiquid>& compuestos,
    std::deque<PdfLiquid>& encargados, RetencionColaLiquid& retencion)
{
    // These are pointers into compuestos, good only while that vector is not changed; it is
    // cleared after the rows have been written.
    QList<const FilasComodos*> filas;
    QStringList ficheros;
    for (const PdfLiquid& p : compuestos) {
        filas << &p.filas;
        ficheros << p.fichero;
    }
    // The reservation comes before the work rows and the drawing. If it is refused the whole batch
    // fails with nothing written, and each owner is named.
    if (!retencion.retiene(ficheros)) {
        MuestraErrorProducido();
        const int fallidos = int(compuestos.size());
        for (const PdfLiquid& p : compuestos)
            avisaPdfFallido(s, *p.puerta, QStringLiteral("la cola de correo no se puede reservar"));
        compuestos.clear();
        return fallidos;
    }
    // An empty batch counts as written; the last hand-over of a run can be one.
    const bool juntos = filas.isEmpty() || EscribeComodosDocumentos(filas);
    int fallidos = 0;
    for (PdfLiquid& p : compuestos) {
        if (!juntos && !EscribeComodosDocumentos({ &p.filas })) {
            MuestraErrorProducido();
            avisaPdfFallido(s, *p.puerta, QStringLiteral("sin tablas de trabajo"));
            ++fallidos;
            continue;
        }
        // The rows are in the tables by now, so their memory is freed before the document waits in
        // the queue of drawings.
        p.filas = {};
        encargaPdf(taller, carpeta, p);
        // Pushed in the same order as the files go to the workers, and only for those that went.
        // The collecting code pairs each result with the front of this queue, so a refused
        // document must not enter it.
        encargados.push_back(std::move(p));
    }
    compuestos.clear();
    return fallidos;
}

// One PDF written on the calling thread, then its queue row.
FinPdfLiquid generaPdf(const ImpresionLiquid& modelo, const SeleccionImpreLiquid& s, const QVariantMap& puerta,
    const QString& clase, const QString& direccion, const DocumentoLiquid& d, const SigueImpreLiquid& sigue)
{
    // A single PDF has no run around it, so the flag starts false and the work tables are built on
    // each call.
    bool tablasHechas = false;
    auto preparado = preparaPdf(modelo, s, puerta, clase, direccion, d, sigue, tablasHechas);
    if (const FinPdfLiquid* fin = std::get_if<FinPdfLiquid>(&preparado))
        return *fin;
    std::vector<PdfLiquid> compuesto;
    compuesto.push_back(std::move(std::get<PdfLiquid>(preparado)));
    std::deque<PdfLiquid> encargado;
    RetencionColaLiquid retencion;
    TallerPdf taller(1);
    // With one document in hand, an answer of 0 means it was handed over. That is what allows the
    // front of the queue and the waited result to be used below without a test.
    if (entregaPdfs(taller, CarpetaPdfs(), s, compuesto, encargado, retencion) > 0)
        return FinPdfLiquid::Fallido;
    std::vector<std::pair<PdfLiquid, ResultadoPdf>> hecho;
    hecho.emplace_back(std::move(encargado.front()), *taller.Recoge(true));
    if (hecho.front().second.cancelado)
        return FinPdfLiquid::Parado;
    return terminaPdfs(s, hecho).hechos == 1 ? FinPdfLiquid::Hecho : FinPdfLiquid::Fallido;
}

// The model loaded, and its frontier row still there.
bool cargaModelo(ImpresionLiquid& i, const QString& modelo)
{
    if (!i.carga(kListadoRelGtos, modelo))
        return false;
    // A model that loads but has no frontier row is refused with its own box, because the page
    // breaks and the foot are placed from that row.
    if (i.hayFrontera())
        return true;
    const QString t = ElementosRelacion::TextoSinFrontera(kListadoRelGtos, modelo);
    MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5), vbExclamation, t);
    return false;
}

} // namespace

// ---- The base of the year ----

QString RaizEjerciciosLiquid()
{
    const EstadoSesion& e = Estado();
    // The path stops at Ejer, without the year: a year's folder is this text followed by two
    // digits, which is how FicherosBaseLiquid recognises one.
    return QDir::cleanPath(RutaLocal(e.DiscoKum + e.PathRaizDatos + QStringLiteral("KUM\\Ejer")));
}

// Gives the text shown beside an owner code, index 0 being the start of the range. Ordinary
// problems come back as texts to show; an empty optional means a database failure whose box has
// already been seen.
std::optional<QString> TextoPropietarioImpreLiquid(int indice, const QString& cdFin, const QString& cdPro)
{
    if (cdPro.trimmed().isEmpty())
        return indice == 0 ? QStringLiteral("Desde el Primer Propietario") : QStringLiteral("Hasta el Ultimo");
    std::optional<QVariantList> fila;
    const Base& kum = Estado().DaoBaseKum;
    if (!fincas::PrimeraFila(kum,
            QStringLiteral("SELECT CdPro FROM ") + kum.tabla(QStringLiteral("Propi"))
                + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
            { cdFin, cdPro }, fila)) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    // An owner missing from Propi is not refused at once: with a property code of three characters
    // the accounting title is still looked for, and only a code of another length asks for
    // completion.
    if (!fila && cdFin.trimmed().size() != 3)
        return QStringLiteral("Completar Código Finca Y Propietario");
    if (!LeeTituloCuenta(CodigoCuentaPropietario(cdFin, cdPro), fila)) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    if (!fila)
        return QStringLiteral("Propietario Inexistente en Contabilidad");
    if (fila->value(0).isNull())
        return QStringLiteral("Propietario con Nombre Nulo en Contabilidad");
    const QString tx = fila->value(0).toString();
    return tx.isEmpty() ? QStringLiteral("Propietario con Nombre Vacio en Contabilidad") : tx;
}

std::optional<QDate> BuscaFechaMovimientoImpreLiquid(const QString& fecha)
{
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tabla = QStringLiteral("Movtos");
    p.campos = QStringLiteral("Recno,Chafe,NdAs,CdCt,CdDo,Pts,TxTer");
    p.campoOrden = QStringLiteral("Chafe");
    p.tipoCampo = QStringLiteral("DATE");
    p.operador = QStringLiteral(">=");
    p.valorDesde = fecha;
    // The condition is added only when the text reads as a date. Otherwise the search opens
    // without it, and just the starting text is passed on.
    if (const auto desde = LeeFecha(fecha)) {
        p.condicion = QStringLiteral("Chafe >= ?");
        p.valores = { ValorParaMotor(p.conexion.motor(), *desde) };
    }
    const qint64 recno = LanzaBuscaRecno(p);
    // A record number of zero or less means that nothing was chosen, which is no error and shows
    // no box.
    if (recno <= 0)
        return std::nullopt;
    std::optional<QVariantList> fila;
    const Base& d = p.conexion;
    if (!fincas::PrimeraFila(d,
            QStringLiteral("SELECT Chafe FROM ") + d.tabla(QStringLiteral("Movtos")) + QStringLiteral(" WHERE Recno = ?"),
            { recno }, fila)) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    if (!fila)
        return std::nullopt;
    const QDate f = FechaDe(fila->value(0));
    return f.isValid() ? std::optional<QDate>(f) : std::nullopt;
}

QString FicheroBaseLiquid()
{
    const EstadoSesion& e = Estado();
    const UbicacionBase u = DimeUbicacionBase(
        e.DiscoKum, QStringLiteral("KUM\\Ejer") + e.EjerDeTrabajo, QStringLiteral("LiqDeFin"), e.MotorDeBase);
    const QFileInfo f(RutaLocal(u.fichero));
    // On the server the base is a schema, not a file: it goes by its name alone.
    if (e.sesion && e.sesion->motor() == Motor::PostgreSQL)
        return f.completeBaseName();
    return f.fileName();
}

// On a file engine the folder is listed. On the server there are no files to list, so the working
// company's base is added by name when the folder belongs to a year in use.
QStringList FicherosBaseLiquid(const QString& carpeta)
{
    const EstadoSesion& e = Estado();
    QStringList r;
    if (!e.sesion || e.sesion->motor() != Motor::PostgreSQL)
        r = QDir(carpeta).entryList({ QStringLiteral("*.db") }, QDir::Files, QDir::Name);
    // The company's base of a year in use (on the server, its schema).
    const QString dir = QDir::cleanPath(carpeta);
    const QString raiz = RaizEjerciciosLiquid();
    // The folder must be the root plus exactly two characters: for a root ending in KUM/Ejer,
    // KUM/Ejer24 passes and its last two give year 24. The last test avoids a second entry when
    // the listing already found the file.
    if (dir.size() == raiz.size() + 2 && dir.startsWith(raiz, Qt::CaseInsensitive)
        && EjerciciosConLiquidaciones().contains(dir.right(2)) && !r.contains(FicheroBaseLiquid(), Qt::CaseInsensitive))
        r << FicheroBaseLiquid();
    return r;
}

bool EligeBaseLiquidaciones(const QString& carpeta, const QString& fichero, QString& anno)
{
    if (fichero.toUpper() != FicheroBaseLiquid().toUpper()) {
        aviso(QStringLiteral("La Base Seleccionada no es de la Empresa de Trabajo"), 5);
        return false;
    }
    const QString dir = QDir::cleanPath(carpeta);
    // The years' folder on any drive.
    const QString raiz = Estado().PathRaizDatos + QStringLiteral("KUM\\Ejer");
    bool enRaiz = false;
    for (char16_t unidad = u'A'; unidad <= u'Z' && !enRaiz; ++unidad) {
        const QString local = QDir::cleanPath(RutaLocal(QString(QChar(unidad)) + raiz));
        // Exactly two characters more than the root, on whichever drive letter matches. This also
        // ensures that the two positions read as digits below exist and are the ones that follow
        // Ejer.
        enRaiz = dir.size() == local.size() + 2 && dir.left(local.size()).compare(local, Qt::CaseInsensitive) == 0;
    }
    if (!enRaiz) {
        aviso(QStringLiteral("El Directorio no Tiene '") + raiz.toUpper() + QStringLiteral("'"), 5);
        return false;
    }
    const QString yy = dir.right(2);
    if (!yy.at(0).isDigit() || !yy.at(1).isDigit()) {
        aviso(QStringLiteral("Las 2 últimas Posiciones del Directorio, no son Números"), 5);
        return false;
    }
    // This is the point of no return: earlier refusals leave the open base alone, while a failure
    // to open ends the program after the box.
    if (!AbreBaseLiqDeFin(yy, false)) {
        const QString t = QStringLiteral("Imposible abrir Liquidaciones del Ejercicio ") + yy;
        MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(4) + QStringLiteral("Cierra Todo y Finaliza el programa")
                + SaltosDeLinea(4),
            vbCritical, t);
        TerminaPrograma();
    }
    // The year is handed back as soon as its base is open. A false answer after this line, for
    // lack of the DtsGrals table or of the table list, comes with the year already changed.
    anno = yy;
    QStringList tablas;
    if (!RellenaListaTablasMdb(Estado().DaoBaseLiqDeFin, tablas))
        return false;
    return tablas.contains(QStringLiteral("DtsGrals"), Qt::CaseInsensitive);
}

// ---- Checks and selection ----

QString CompruebaFechaBase(const QString& fecha, const QString& annoBase)
{
    // An edit mask left blank, with a year of two or four places, counts as no date.
    if (fecha.isEmpty() || fecha == QLatin1String("__/__/__") || fecha == QLatin1String("__/__/____"))
        return QStringLiteral("Indicar Fecha de Confección de la Liquidación");
    if (!LeeFecha(fecha))
        return QStringLiteral("La Fecha de Liquidación no es una Fecha Lógica");
    // Only the last two characters are compared, so 31/12/24 and 31/12/2024 both belong to base
    // 24.
    if (fecha.right(2) != annoBase)
        return QStringLiteral("La fecha indicada no se corresponde con la base Seleccionada");
    return {};
}

// Checks the window's fields from the cheapest to those that need the database, then reads all
// that the run uses. A default answer means it passed; otherwise it carries the message and the
// field to return to. Database failures come back the same way, with the pending error's text.
RechazoImpreLiquid CompruebaYSeleccionaPuertas(const ClaveImpreLiquid& c, SeleccionImpreLiquid& s)
{
    using C = CampoImpreLiquid;
    const auto rechazo = [](const QString& m, C campo = C::CdFin, int despues = 4) {
        return RechazoImpreLiquid { m, campo, despues };
    };
    const auto fallo = [&] { return rechazo(Err().descripcion); };
    // Tested first because the value later indexes the array of four sort orders.
    if (c.orden < 0 || c.orden > 3)
        return rechazo(QStringLiteral("Indicar la forma de Ordenar la impresión"));
    if (c.cdFin.isEmpty())
        return rechazo(QStringLiteral("Indicar Código Finca"));
    bool numero = false;
    c.cdFin.toInt(&numero);
    if (!numero)
        return rechazo(QStringLiteral("Lo indicado como Código Finca NO ES UN NÚMERO"));
    const Base& kum = Estado().DaoBaseKum;
    std::optional<QVariantList> fila;
    if (!LeeFinca(c.cdFin, QStringLiteral("CdFin"), fila))
        return fallo();
    if (!fila)
        return rechazo(QStringLiteral("Finca ") + c.cdFin + QStringLiteral(" INEXISTENTE"));
    if (!LeeTituloCuenta(CodigoCuentaFinca(Mayores().MayorClientes, c.cdFin), fila))
        return fallo();
    if (!fila)
        return rechazo(QStringLiteral("Desaparecida Cuenta Cliente Finca ") + c.cdFin);
    if (fila->value(0).isNull())
        return rechazo(QStringLiteral("Cuenta Cliente Finca ") + c.cdFin + QStringLiteral(" con valor NULO"));
    if (c.tipo != QLatin1String("D") && c.tipo != QLatin1String("E") && c.tipo != QLatin1String("O"))
        return rechazo(QStringLiteral("Solo Liquidaciones 'O'rdinarias, 'E'xtraordinarias o de 'D'eposito"), C::TipLiq);
    if (const QString m = CompruebaFechaBase(c.fecha, c.annoBase); !m.isEmpty())
        return rechazo(m, C::FeDoc, 5);
    const QString rango[2] = { c.desde, c.hasta };
    for (int i = 0; i < 2; ++i) {
        if (rango[i].isEmpty())
            continue;
        if (!fincas::PrimeraFila(kum,
                QStringLiteral("SELECT CdPro FROM ") + kum.tabla(QStringLiteral("Propi"))
                    + QStringLiteral(" WHERE CdFin = ? AND CdPro = ?"),
                { c.cdFin, rango[i] }, fila))
            return fallo();
        if (!fila)
            return rechazo(i == 0 ? QStringLiteral("Propietario INICIAL Inexistente") : QStringLiteral("Propietario FINAL Inexistente"),
                i == 0 ? C::CdPro0 : C::CdPro1);
    }
    // Both codes are compared as text, character by character, so a range from "9" to "10" is
    // refused while "09" to "10" passes.
    if (!c.desde.isEmpty() && !c.hasta.isEmpty() && c.desde > c.hasta)
        return rechazo(QStringLiteral("El Propietario Inicial es Posterior al Final"), C::CdPro0);
    // Dereferenced without a test because CompruebaFechaBase has already read this same text as a
    // date.
    const QDate fecha = *LeeFecha(c.fecha);
    const QVariantList k { c.cdFin, c.tipo, fecha };
    const QString donde = QStringLiteral(" WHERE CdFin = ? AND TipoLiq = ? AND FeLiq = ?");
    const Base& liq = Estado().DaoBaseLiqDeFin;
    fincas::Filas filas;
    if (!fincas::LeeFilas(liq, QStringLiteral("SELECT * FROM ") + liq.tabla(QStringLiteral("DtsGrals")) + donde, k, filas))
        return fallo();
    if (filas.filas.isEmpty())
        return rechazo(QStringLiteral("No existe Liquidación para esa Finca, Fecha y Tipo"));
    // Until here a refusal leaves the caller's selection untouched. From this line on it is
    // rebuilt, and a later refusal leaves it half filled, so it serves only when the answer is a
    // pass.
    s = {};
    s.cdFin = c.cdFin;
    s.tipo = c.tipo;
    s.fecha = fecha;
    s.dtsGrals = filaComoMapa(filas, filas.filas.first());
    // The order by column is needed by RelacionDePropietario, which opens a group each time the
    // column changes; unsorted lines would split one column into several groups. The lines are
    // those of the whole property, not of the chosen range of owners.
    if (!fincas::LeeFilas(liq,
            QStringLiteral("SELECT Cola, NdColumna, CdPro, TxCoKUM, Pts FROM ") + liq.tabla(QStringLiteral("LinLiquid"))
                + donde + QStringLiteral(" ORDER BY NdColumna, Cola"),
            k, filas))
        return fallo();
    if (filas.filas.isEmpty())
        return rechazo(QStringLiteral("Sin Gastos para esa Finca, Fecha y Tipo Liquidación"), C::CdFin, 6);
    for (const QVariantList& f : filas.filas)
        s.lineas << LineaImpreLiquid { f.value(0).toInt(), f.value(1).toInt(), f.value(2).toString(),
            f.value(3).isNull() ? QString() : f.value(3).toString(), ImporteDe(f.value(4)) };
    s.nLineas = int(s.lineas.size());
    QString sql = QStringLiteral("SELECT * FROM ") + liq.tabla(QStringLiteral("CabPuerta")) + donde;
    QVariantList v = k;
    if (!c.desde.isEmpty()) {
        sql += QStringLiteral(" AND CdPro >= ?");
        v << c.desde;
    }
    if (!c.hasta.isEmpty()) {
        sql += QStringLiteral(" AND CdPro <= ?");
        v << c.hasta;
    }
    // The owner code follows each name, so owners with equal or empty names still come in a fixed
    // order.
    static const char* const orden[4] = { "CdPro", "TxPropi, CdPro", "TxCorre, CdPro", "TxOtraD, CdPro" };
    sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(orden[c.orden]);
    if (!fincas::LeeFilas(liq, sql, v, filas))
        return fallo();
    if (filas.filas.isEmpty())
        return rechazo(QStringLiteral("Sin Propietarios para esa Finca, Fecha y Tipo Liquidación"), C::CdFin, 6);
    for (const QVariantList& f : filas.filas)
        s.puertas << filaComoMapa(filas, f);
    if (!fincas::LeeFilas(liq,
            QStringLiteral("SELECT CdCol, TxDeCol, TotDeCol FROM ") + liq.tabla(QStringLiteral("HistoTxDeCol")) + donde, k,
            filas))
        return fallo();
    // The total stays optional: an amount that is not there is later told apart from a total of
    // zero. No rows at all is no refusal here; missing columns are dealt with for each document.
    for (const QVariantList& f : filas.filas)
        s.columnas.insert(f.value(0).toInt(), { f.value(1), ImporteLeido(f.value(2)) });
    if (!fincas::LeeFilas(liq,
            QStringLiteral("SELECT CdPro, CdCol, ParDeCol FROM ") + liq.tabla(QStringLiteral("HistoParteProp")) + donde, k,
            filas))
        return fallo();
    for (const QVariantList& f : filas.filas)
        s.partes[clave(f.value(0).toString())].insert(f.value(1).toInt(), ImporteLeido(f.value(2)));
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT CdPro, DirMailPropi, DirMailCorre, DirMailOtraD FROM ") + kum.tabla(QStringLiteral("Propi"))
                + QStringLiteral(" WHERE CdFin = ?"),
            { c.cdFin }, filas))
        return fallo();
    // The three addresses go in the order of kClases. An owner without a row in Propi gets no
    // entry, and the run skips that owner with a message.
    for (const QVariantList& f : filas.filas)
        s.correos.insert(clave(f.value(0).toString()),
            { f.value(1).toString().trimmed(), f.value(2).toString().trimmed(), f.value(3).toString().trimmed() });
    s.honorIvaDesglosado = VlrIniHonorIvaDesglosado(QStringLiteral("G"));
    return {};
}

bool ConfirmaImpreLiquid(const SeleccionImpreLiquid& s)
{
    const QString p = QStringLiteral("¿Continua la Impresión de la Liquidación?");
    return MuestraCaja(SaltosDeLinea(7) + QStringLiteral("Existen ") + QString::number(s.puertas.size())
                   + QStringLiteral(" Puertas Liquidadas") + SaltosDeLinea(2) + QStringLiteral("y hay ")
                   + QString::number(s.nLineas) + QStringLiteral(" Lineas de Liquidación") + SaltosDeLinea(4) + p
                   + SaltosDeLinea(5),
               vbYesNo | vbQuestion, p)
        == vbYes;
}

// ---- One owner's document ----

QList<ValorVarMem> CargaVariablesDocumento(const SeleccionImpreLiquid& s, const QVariantMap& puerta,
    const QString& clase, GastosParticulares& g, const SigueImpreLiquid& sigue)
{
    // A stop can end this at many points with a partial list and partial expenses. Nothing in the
    // result says so, so the caller must ask sigue again before using it, as ListaRelacionGastos
    // does.
    QList<ValorVarMem> v;
    // A stop check, then the window's pending events; true when stopped.
    const auto para = [&] {
        if (!sigue)
            return false;
        if (!sigue(false))
            return true;
        sigue(true);
        return false;
    };
    const auto anade = [&](const QString& n, const QString& x) {
        v.append({ n, x });
        return !para();
    };
    // The length test keeps out an empty class and a longer one such as "PC", which indexOf would
    // both find at position 0. With -1 the three XXX variables are left out.
    const int k = clase.size() == 1 ? int(kClases.indexOf(clase)) : -1;
    const QVariantMap& d = s.dtsGrals;
    const bool ordinaria = s.tipo == QLatin1String("O");
    if (!anade(QStringLiteral("FechaDoc"), s.fecha.toString(kFormatoFecha)) || !anade(QStringLiteral("CdFin"), texto(puerta, "CdFin"))
        || !anade(QStringLiteral("CdPro"), texto(puerta, "CdPro")) || !anade(QStringLiteral("Finca_TxNif"), texto(d, "Finca_TxNif"))
        || !anade(QStringLiteral("Finca_Direc"), texto(d, "Finca_Direc"))
        || !anade(QStringLiteral("Finca_TxMuni"), texto(d, "Finca_TxMuni")) || !anade(QStringLiteral("Finca_Nif"), texto(d, "Finca_Nif"))
        || !anade(QStringLiteral("TxPeriodo"), texto(puerta, "TxCo")) || !anade(QStringLiteral("TxLocal"), texto(puerta, "TxLocal")))
        return v;
    if (k >= 0
        && (!anade(QStringLiteral("XXX_TxNif"), texto(puerta, kCamposNombre[k]))
            || !anade(QStringLiteral("XXX_Direc"), texto(puerta, kCamposDirec[k]))
            || !anade(QStringLiteral("XXX_TxMuni"), texto(puerta, kCamposMuni[k]))))
        return v;
    // A zero amount still adds the variable, with an empty text, so the name is defined for the
    // layout and no label is printed beside a zero.
    const Importe deposito = importe(puerta, "ParteDeposito");
    if (!anade(QStringLiteral("ParteDeposito"),
            deposito.esCero() ? QString() : QStringLiteral("Parte en Deposito Comunidad: ").toUpper() + FormateaImporte(deposito)))
        return v;
    const Importe pendientes = importe(puerta, "RbosPdtesProp");
    // The issue date of the settlement, or today's when the row has none.
    QDate feEdi = FechaDe(d.value(QStringLiteral("feedi")));
    if (!feEdi.isValid())
        feEdi = QDate::currentDate();
    if (!anade(QStringLiteral("RbosPdtesProp"),
            pendientes.esCero() ? QString()
                                : QStringLiteral("Recibos PENDIENTES el dia ") + feEdi.toString(kFormatoFecha)
                    + QStringLiteral(" ") + FormateaImporte(pendientes)))
        return v;
    const Importe provFon = importe(puerta, "ImProvFon");
    // Provision fund and legal reserve are shown only in ordinary settlements with an amount. The
    // label is appended without a stop check, so that it is followed by its amount variable even
    // when a stop comes in between.
    const bool conProv = ordinaria && !provFon.esCero();
    v.append({ QStringLiteral("TxProvFon"), conProv ? texto(d, "TxProvFon") : QString() });
    if (!anade(QStringLiteral("ImpoProvFon"), conProv ? FormateaImporte(provFon) : QString()))
        return v;
    const Importe resLegal = importe(puerta, "ImResLegal");
    const bool conRes = ordinaria && !resLegal.esCero();
    v.append({ QStringLiteral("TxResLegal"), conRes ? texto(d, "TxResLegal") : QString() });
    if (!anade(QStringLiteral("ImpoResLegal"), conRes ? FormateaImporte(resLegal) : QString()))
        return v;
    const Importe honor = importe(puerta, "HonorConIva");
    v.append({ QStringLiteral("TexHonor"),
        ordinaria ? TextoHonorarios(honor, importe(d, "TpcIva"), s.honorIvaDesglosado) : QString() });
    if (!anade(QStringLiteral("TotHonor"), ordinaria ? FormateaImporte(honor) : QString()))
        return v;
    g = {};
    const QString cdPro = clave(texto(puerta, "CdPro"));
    // The expenses as the slots take them: one without an amount gives its place to the
    // next; once the three are taken, one without an amount adds nothing.
    QList<QPair<QString, Importe>> gastos;
    for (const LineaImpreLiquid& l : s.lineas) {
        if (sigue && !sigue(false))
            return v;
        if (l.ndColumna != 0 || clave(l.cdPro) != cdPro)
            continue;
        // The total takes each private expense of the owner, before the choice of which ones get a
        // slot, so it does not depend on the three printed lines.
        g.total += l.pts;
        const bool llenos = gastos.size() >= 3;
        if (llenos && l.pts.esCero())
            continue;
        // Traced with amounts 0, 20, 0, 30: the 0 enters, 20 takes its place, the second 0 enters
        // after it and 30 takes that place, leaving 20 and 30. A zero in the third slot can be
        // replaced in the same way by the next amount.
        if (!gastos.isEmpty() && gastos.last().second.esCero())
            gastos.last() = qMakePair(l.txCoKum, l.pts);
        else
            gastos << qMakePair(l.txCoKum, l.pts);
    }
    // More than three: the third slot says how many more and carries their sum.
    for (qsizetype i = 0; i < gastos.size(); ++i) {
        // From the third on, all fall in the last slot. Expenses of 10, 20, 30, 40 and 50 give 10,
        // 20 and 120, the last labelled with (3), which is 5 less the 2 shown apart. With exactly
        // three, the third keeps its own text.
        const int slot = int(std::min<qsizetype>(i, 2));
        g.tx[slot] = gastos.size() > 3 && slot == 2
            ? QStringLiteral("Otros gastos privados (%1)").arg(gastos.size() - 2)
            : gastos.at(i).first;
        g.im[slot] += gastos.at(i).second;
    }
    if (para())
        return v;
    for (int i = 0; i < 3; ++i)
        v.append({ QStringLiteral("TxGtoPar0") + QString::number(i + 1), g.tx[i] });
    for (int i = 0; i < 3; ++i)
        v.append({ QStringLiteral("GtoPar0") + QString::number(i + 1), g.im[i].esCero() ? QString() : FormateaImporte(g.im[i]) });
    return v;
}

// Groups the lines by column for one owner, adds the owner's share to each group and sets the
// other charges. Column 0, the private expenses, is left out because g already brings its total.
// comoPdf decides what happens with columns whose history rows are missing.
DocumentoLiquid RelacionDePropietario(const SeleccionImpreLiquid& s, const QVariantMap& puerta,
    const QList<ValorVarMem>& variables, const GastosParticulares& g, bool comoPdf, const ProgresoImpreLiquid& progreso)
{
    DocumentoLiquid d;
    d.variables = variables;
    const QString cdPro = texto(puerta, "CdPro");
    const QHash<int, std::optional<Importe>> partes = s.partes.value(clave(cdPro));
    const int dec = Constantes().NdDeciMonedaBase;
    // Points into d.grupos, which may move its elements when it grows. It is therefore closed and
    // set to null before another group is added, and taken again afterwards.
    GrupoLiquid* abierto = nullptr;
    Importe suma;
    // The groups whose share the history rows do not give.
    QList<int> sinParte;
    // Closes the open group, if there is one: with total and part known, its share comes from the
    // sum of its lines. It has to run once more after the loop, or the last group would have no
    // share.
    const auto cierra = [&] {
        if (!abierto)
            return;
        const ColumnaLiquid col = s.columnas.value(abierto->columna);
        const std::optional<Importe> par = partes.value(abierto->columna);
        if (col.total && !col.total->esCero() && par) {
            abierto->parte = ParteDeColumna(suma, *par, *col.total, dec);
        } else {
            // A column of no parts divides by zero: the error box, and the group has no share.
            if (col.total && par) {
                PonErr(kErrDivisionPorCero, QStringLiteral("ImprimeLineaGrupo"), QStringLiteral("División por cero"));
                MuestraErrorProducido();
            }
            // The open group is still the last of the list, so its index is the size less one. An
            // index is kept and not a pointer, since the list can still grow.
            if (comoPdf)
                sinParte << int(d.grupos.size() - 1);
        }
        abierto = nullptr;
    };
    // The share of the lines read, halves to the even number; 100 past the last.
    const qsizetype n = s.lineas.size();
    const auto avanza = [&](qsizetype leidas) {
        // For 8 lines, the first gives 12.5 and shows 12, while the third gives 37.5 and shows 38.
        // The 100 is set apart, which also covers a list without lines.
        if (progreso)
            progreso(leidas >= n ? 100 : int(std::nearbyint(100.0 * double(leidas) / double(n))));
    };
    if (progreso)
        progreso(0);
    for (qsizetype i = 0; i < n; ++i) {
        const LineaImpreLiquid& l = s.lineas.at(i);
        // A guard, so that progress is also reported for the lines left by a continue.
        const auto leida = qScopeGuard([&] { avanza(i + 1); });
        if (l.ndColumna == 0)
            continue;
        // When a column is left out on paper no group stays open, so each of its following lines
        // enters here again and is skipped in its turn. Closing with nothing open has no effect.
        if (!abierto || abierto->columna != l.ndColumna) {
            cierra();
            const bool conColumna = s.columnas.contains(l.ndColumna);
            const bool conParte = conColumna && partes.contains(l.ndColumna);
            // On paper a column without its history rows stays out of the relation; a PDF
            // says so and keeps its lines.
            if (!conParte && !comoPdf)
                continue;
            if (!conColumna)
                MuestraMensaje(QStringLiteral("HistoTxDeCol Columna « ") + QString::number(l.ndColumna)
                        + QStringLiteral(" » INEXISTENTE"),
                    vbInformation);
            else if (!conParte)
                MuestraMensaje(
                    QStringLiteral("HistoPartePro Propietario «") + cdPro + QStringLiteral("» INEXISTENTE"), vbInformation);
            const ColumnaLiquid col = s.columnas.value(l.ndColumna);
            GrupoLiquid grupo;
            grupo.columna = l.ndColumna;
            grupo.titulo = col.titulo.isNull() ? QString() : col.titulo.toString();
            if (conColumna)
                grupo.inicio = QStringLiteral("Grupo ") + QString::number(l.ndColumna) + QStringLiteral(": ") + grupo.titulo;
            // Printed as the owner's part and the column's total, for example 5 de 100; a value
            // that is missing is written as zero.
            if (conParte)
                grupo.partes = NumeroPlano(partes.value(l.ndColumna).value_or(Importe())) + QStringLiteral(" de ")
                    + NumeroPlano(col.total.value_or(Importe()));
            d.grupos << grupo;
            abierto = &d.grupos.last();
            suma = Importe();
        }
        abierto->lineas << qMakePair(l.txCoKum, l.pts);
        suma += l.pts;
    }
    cierra();
    d.otrosCargos = g.total;
    // Fees, provision fund and legal reserve are charged only in ordinary settlements; in the
    // others the private expenses are the whole of it.
    if (s.tipo == QLatin1String("O"))
        d.otrosCargos += importe(puerta, "HonorConIva") + importe(puerta, "ImProvFon") + importe(puerta, "ImResLegal");
    if (!sinParte.isEmpty()) {
        // What the settlement charged the owner beyond the shares known goes on the last
        // of them: the document totals the settled amount.
        Importe resto = importe(puerta, "PtsLiquid") - d.otrosCargos;
        for (const GrupoLiquid& x : d.grupos)
            resto -= x.parte.value_or(Importe());
        for (const int i : sinParte)
            d.grupos[i].sinParte = true;
        // With 500 settled, 50 of other charges and known shares of 300, the remaining 150 goes to
        // the last group without a share. Earlier ones are only marked, so the difference is
        // counted once.
        d.grupos[sinParte.last()].parte = resto;
    }
    return d;
}

// Loads the model on each call, for one document. An empty answer covers both a model that does
// not serve, already shown in a box, and a stop by the user.
std::optional<DocumentoTwips> ComponeRelacionLiquid(
    const DocumentoLiquid& d, const QString& modelo, bool conRayas, const SigueImpreLiquid& sigue)
{
    ImpresionLiquid i;
    if (!cargaModelo(i, modelo))
        return std::nullopt;
    return compone(i, d, conRayas, sigue);
}

// ---- PDF and mail queue ----

QString CompruebaDireccionCorreo(const QString& direccion, const QString& cdFin, const QString& cdPro)
{
    // What would change the message's headers stays out.
    const QString d = direccion.trimmed();
    // Tests the trimmed text for two things only: that something is left and that it has no
    // control characters, such as a tab or a line break. The form of the address is not looked at.
    if (!d.isEmpty() && std::none_of(d.begin(), d.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return {};
    return QStringLiteral("Dirección de correo no válida del Propietario «") + cdFin + QStringLiteral("» «") + cdPro
        + QStringLiteral("»: sin saltos de línea ni caracteres de control");
}

bool ParteDeRutaSegura(const QString& s)
{
    // Plain ASCII letters and digits, underscore and hyphen pass. Accented letters, blanks, dots
    // and separators are refused, and so is an empty text, which all_of alone would accept.
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'-';
    });
}

// The way in for one PDF outside a run: it loads its own model and waits until the file is written
// and queued, or has failed.
FinPdfLiquid GeneraPdfLiquidacion(const SeleccionImpreLiquid& s, const QVariantMap& puerta, const QString& clase,
    const QString& direccion, const DocumentoLiquid& d, const QString& modelo, const SigueImpreLiquid& sigue)
{
    ImpresionLiquid i;
    if (!cargaModelo(i, modelo))
        return FinPdfLiquid::Fallido;
    return generaPdf(i, s, puerta, clase, direccion, d, sigue);
}

// ---- The run ----

QString TituloDocumentoLiquid(const QString& clase, const QString& cdPro)
{
    const int k = clase.size() == 1 ? int(kClases.indexOf(clase)) : -1;
    return k < 0 ? QString() : QString::fromUtf8(kTitulos[k]) + cdPro;
}

std::optional<ResumenImpreLiquid> ListaRelacionGastos(const SeleccionImpreLiquid& s, const QString& modelo,
    bool conRayas, const SigueImpreLiquid& sigue, const RotuloImpreLiquid& rotulo, const ProgresoImpreLiquid& progreso,
    const std::function<void(bool espera)>& puntero, const std::function<void()>& impreso)
{
    ImpresionLiquid proto;
    if (!cargaModelo(proto, modelo))
        return std::nullopt;
    // Done once on the prototype, before the copies that compone makes of it for each document.
    proto.preparaMedidor();
    ResumenImpreLiquid r;
    const auto sigueR = [&] { return !sigue || sigue(false); };
    bool tablasHechas = false;
    // The PDFs are drawn by the workers; their queue rows follow here in the run's order.
    // The documents go to the workers in batches, their work-table rows written
    // together, and their queue rows are written together once drawn.
    RetencionColaLiquid retencion;
    TallerPdf taller;
    const QString carpeta = CarpetaPdfs();
    const size_t lote = kPdfsPorLote;
    std::vector<PdfLiquid> compuestos;
    std::deque<PdfLiquid> encargados;
    std::vector<std::pair<PdfLiquid, ResultadoPdf>> dibujados;
    // The files done by now (with espera, at least the oldest); with todos those
    // waiting for their queue rows are followed up whatever their number.
    const auto recoge = [&](bool espera, bool todos) {
        bool esperado = false;
        while (!encargados.empty()) {
            // Only the first request may wait. Those after it take just what is already done, so a
            // call that waits returns after at least one file without holding the run for the
            // rest.
            auto hecho = taller.Recoge(espera && !esperado);
            if (!hecho)
                break;
            esperado = true;
            // The result belongs to the front of the queue, because files are handed over and
            // collected in the same order.
            dibujados.emplace_back(std::move(encargados.front()), std::move(*hecho));
            encargados.pop_front();
        }
        if (dibujados.size() >= lote || (todos && !dibujados.empty())) {
            const CuentaPdfs c = terminaPdfs(s, dibujados);
            r.enPdf += c.hechos;
            r.fallidos += c.fallidos;
            dibujados.clear();
        }
    };
    const auto entrega = [&] {
        r.fallidos += entregaPdfs(taller, carpeta, s, compuestos, encargados, retencion);
        recoge(false, false);
        // A batch being drawn while the next is composed; no more in hand.
        while (encargados.size() > lote)
            recoge(true, false);
    };
    // The paper documents, one print run: without a printer, one file for all of them.
    TandaPapel papel(QStringLiteral("Liquidacion_") + s.cdFin + u'_' + s.fecha.toString(QStringLiteral("yyMMdd")) + u'_'
        + s.tipo);
    // Documents sent to paper, to be compared at the end with those that the print run counts as
    // printed.
    int aPapel = 0;
    for (const QVariantMap& puerta : s.puertas) {
        if (!sigueR()) {
            r.parado = true;
            break;
        }
        const QString cdPro = texto(puerta, "CdPro");
        const auto correos = s.correos.constFind(clave(cdPro));
        if (correos == s.correos.constEnd()) {
            MuestraMensaje(QStringLiteral("Desaparecido Propietario «") + s.cdFin + QStringLiteral("» «") + cdPro
                    + QStringLiteral("»"),
                vbInformation);
            // An owner no longer in Propi has no addresses to choose by. The owner is passed over
            // after the message and is not counted as a failure.
            continue;
        }
        for (int k = 0; k < 3 && !r.parado; ++k) {
            // An empty name for a class means that the owner has no such document, so an owner
            // gives between none and three.
            if (!texto(puerta, kCamposNombre[k]).trimmed().isEmpty()) {
                const QString clase = kClases.mid(k, 1);
                if (rotulo)
                    rotulo(TituloDocumentoLiquid(clase, cdPro), true);
                GastosParticulares g;
                const QList<ValorVarMem> vars = CargaVariablesDocumento(s, puerta, clase, g, sigue);
                // Asked again here because the variables may have come back incomplete from a
                // stop.
                if (!sigueR()) {
                    r.parado = true;
                    break;
                }
                const QString direccion = correos->value(k);
                if (!direccion.isEmpty() && puntero)
                    puntero(true);
                // The address decides the route: with one the document becomes a PDF, which keeps
                // columns lacking history rows; without one it goes to paper, which leaves them
                // out.
                const DocumentoLiquid d = RelacionDePropietario(s, puerta, vars, g, !direccion.isEmpty(), progreso);
                if (!direccion.isEmpty()) {
                    auto preparado = preparaPdf(proto, s, puerta, clase, direccion, d, sigue, tablasHechas, rotulo);
                    if (PdfLiquid* p = std::get_if<PdfLiquid>(&preparado)) {
                        compuestos.push_back(std::move(*p));
                        // A full batch goes out at once; the remainder that never fills one leaves
                        // after the loop.
                        if (compuestos.size() >= lote)
                            entrega();
                    } else if (std::get<FinPdfLiquid>(preparado) == FinPdfLiquid::Parado) {
                        r.parado = true;
                    } else {
                        ++r.fallidos;
                    }
                    if (puntero)
                        puntero(false);
                } else if (const auto doc = compone(proto, d, conRayas, sigue); !doc) {
                    r.parado = true;
                } else {
                    ++aPapel;
                    doc->ImprimeEn(papel);
                    if (puntero)
                        puntero(false);
                    if (impreso)
                        impreso();
                }
            }
            // Also asked when the class had no name, so a stop is noticed between documents that
            // are not made.
            if (!sigueR())
                r.parado = true;
        }
        if (r.parado)
            break;
    }
    // Stopped: no further file starts; those being drawn are finished and followed up.
    entrega();
    // Cancelled after the last hand-over, so the documents already composed pass through the same
    // queue and come back as results. Those marked as cancelled are then counted neither as done
    // nor as failed.
    if (r.parado)
        taller.Cancela();
    // Each pass waits for at least one file, so the loop ends with nothing left at the workers.
    while (!encargados.empty())
        recoge(true, false);
    // Writes the queue rows of the last files, too few to have reached a batch.
    recoge(false, true);
    // Counted printed once on paper or in the completed file.
    r.enPapel = papel.Termina();
    // The difference is what did not reach paper: 12 sent and 10 counted leave 2. They go to
    // sinPapel when the print run had no file, and to the failures otherwise.
    if (papel.sinFichero())
        r.sinPapel = aPapel - r.enPapel;
    else
        r.fallidos += aPapel - r.enPapel;
    return r;
}

} // namespace velmor
