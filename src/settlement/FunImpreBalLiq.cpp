/*
 * Composes the balance listings of one property as documents measured in twips: one for the whole
 * community and, when conta is set in the input, up to three for each owner row. The entry
 * function reads the owner rows, loads the print model and runs the same movement rows through
 * each listing. A page opens when the next row no longer fits; opening it refills the page
 * variables, closes the previous page with the carried sum and draws logo, frame and headings. The
 * current top, the page number and the running sum are shared by all these steps, so their order
 * matters.
 */
#include "settlement/FunBalLiq.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDimeTextos.h"
#include "core/Estado.h"
#include "core/FlsDatNif.h"
#include "core/FunUbicaciones.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/ElementoModelo.h"
#include "layouts/FunListaTbq.h"
#include "layouts/PintaLogoModelo.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"

#include <QHash>
#include <QSqlRecord>
#include <cmath>

namespace velmor
{

namespace
{

// Rounds a half towards minus infinity, where integer division goes towards zero: 10001 gives
// 5000, and -3 gives -2 rather than -1.
int mitadHaciaAbajo(int a) { return int(std::floor(a / 2.0)); }

// Amounts that ImprimeElementoZona sets in the box of column 3. They are compared, in any letter
// case, with VarMem less its first character, so ">TotIngr" matches and a bare "TotIngr" does not.
const QStringList kImportesPie { QStringLiteral("TotIngr"), QStringLiteral("TotGtos"), QStringLiteral("SldPeri"),
    QStringLiteral("SldIni"), QStringLiteral("SldFin"), QStringLiteral("RbosPdtes"), QStringLiteral("Sld1432"),
    QStringLiteral("SldDispo") };

// The tax-id data of the property.
struct DatosFinca {
    QString nif, txNif, direc, txMuni;
};

// The property's tax id and its directory data, as the look-ups answer them.
std::optional<DatosFinca> LeeDatosFinca(const QString& cdFin)
{
    const auto nif = DimeNifCuenta(CodigoCuentaFinca(Mayores().MayorFinca, cdFin));
    // Only a missing tax id makes the function answer nothing; the directory data are passed on as
    // they come.
    if (!nif)
        return std::nullopt;
    const QString pais = QStringLiteral("ES");
    const QString dir = QStringLiteral("000");
    const DireccionNif d = DimeDireccionNif(pais, *nif, dir);
    return DatosFinca { *nif, d.txNif, d.direc, d.pobNif };
}

// Keeps references to the caller's input, rows, balances and callbacks, so those must outlive it.
// propis has to be filled and carga has to succeed before ImprimeListado, which draws on both.
class Impresion
{
public:
    Impresion(const EntradaBalLiq& e, const QList<FilaComodoBalLiq>& filas, const SaldosBalLiq& s,
        const AvisosBalLiq& a)
        : e(e)
        , comodo(filas)
        , s(s)
        , a(a)
    {
    }

    bool carga();
    PosicionesBalLiq posiciones() const { return pos; }
    // One listing of the kind for the owner row.
    void ImprimeListado(const QString& deQuien, const QVariantList& propi);

    fincas::Filas propis;
    QList<DocumentoBalLiq> documentos;

private:
    // Element 0 of the column arrays is no column: columns count from 1, so three of them need
    // four elements.
    int nColumnas() const { return int(m.ArrRecnoColumna.size()) - 1; }
    // A column or special line absent from the model answers -1, which the tests for a positive
    // width or height treat as switched off. frontera answers 0 instead.
    int left(int k) const { return m.ArrLeftColumna.value(k, -1); }
    int ancho(int k) const { return m.ArrWidthColumna.value(k, -1); }
    int frontera(int i) const { return m.ArrFrontera.value(i); }
    int topEsp(int k) const { return m.ArrTopLinea.value(k, -1); }
    int altoEsp(int k) const { return m.ArrAltoLinea.value(k, -1); }
    // The pointer refers into filasModelo and stays good because nothing is inserted after carga.
    // An unknown Recno gives null, which the drawing methods take as nothing to print.
    const FilaDefLista* fila(qint64 recno) const
    {
        const auto it = filasModelo.constFind(recno);
        return it == filasModelo.constEnd() ? nullptr : &it.value();
    }
    QString campo(const QVariantList& r, const char* nombre) const
    {
        const QVariant v = r.value(propis.indice(QString::fromLatin1(nombre)));
        return v.isNull() ? QString() : v.toString();
    }
    QString DimeDatosRgtroPropi(const QVariantList& r, const QString& queDato, const QString& deQuien) const;
    QString DimeValorVarMem(const QString& nombre) const;
    void RellenaVarMemHoja(const QString& deQuien, const QVariantList& propi);
    void NuevaHoja(const QString& deQuien, const QVariantList& propi);
    void DibujaMarcos(const QString& tipo);
    void ImprimeElementoZona(const FilaDefLista* f);
    void ImprimeTituloColumna(const FilaDefLista* f);
    void ImprimeLineaMovimiento(const FilaComodoBalLiq& r);
    void ImprimeLineaEspecial(int k);
    void ImprimeLogo();
    void celda(int k, const QString& t, const FuenteTwips& fuente, qint32 color, int top, bool importe = false);

    const EntradaBalLiq& e;
    const QList<FilaComodoBalLiq>& comodo;
    const SaldosBalLiq& s;
    const AvisosBalLiq& a;
    ModeloListado m;
    CuerpoListado cuerpo;
    qint32 recnoLogo = 0;
    QHash<qint64, FilaDefLista> filasModelo;
    PosicionesBalLiq pos;

    // doc and actual point into the last element of documentos. An append may move the elements,
    // so ImprimeListado sets both again after it, and neither may be kept across one.
    DocumentoTwips* doc = nullptr;
    DocumentoBalLiq* actual = nullptr;
    QList<ValorVarMem> ArrVarMem;
    int TopLinea = 0;
    int NdHoja = 0;
    // Sum of the detail amounts printed so far in the current listing. It runs on from page to
    // page and goes back to zero with the next listing.
    Importe SumaImportes;
};

bool Impresion::carga()
{
    if (!CargaModeloListado(kListadoBalLiq, e.modelo, cuerpo))
        return false;
    m = ModeloCargado();
    recnoLogo = RecnoLogo();
    bool ok = false;
    // The rows are needed besides m because its ArrRecno arrays hold record numbers, which fila
    // turns into the row with its text, font and colour.
    const QList<FilaDefLista> todas = LeeModelo(kListadoBalLiq, e.modelo, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return false;
    }
    int top86 = 0, top109 = 0;
    for (const FilaDefLista& f : todas) {
        filasModelo.insert(f.Recno, f);
        // Rows 86 and 109 place the balance box. The body ends 120 twips above the first, so a Top
        // of 12000 gives 11880. A missing row or a Top without a number leaves 0, and of repeated
        // rows the last one counts.
        if (f.Cola == 86)
            top86 = EnteroDeModelo(f.Top).has_value() ? *EnteroDeModelo(f.Top) - 120 : 0;
        else if (f.Cola == 109)
            top109 = EnteroDeModelo(f.Top).value_or(0);
    }
    pos.TopCuerpo = frontera(0);
    pos.TopSaldos = top86;
    pos.TopFinSaldos = top109;
    pos.LeftCol1 = left(1);
    // Moved 60 twips to the left so that the vertical rule drawn here keeps clear of the column's
    // text, which still starts at left(2).
    pos.LeftCol2 = left(2) - 60;
    pos.LeftCol3 = left(3);
    pos.RightCol3 = left(3) + ancho(3);
    pos.MedioCol23 = mitadHaciaAbajo(pos.LeftCol2 + pos.LeftCol3);
    return true;
}

// queDato picks the name (N), the address (D) or the municipality (M); any other letter gives the
// province. A deQuien other than C or O reads the owner's own columns.
QString Impresion::DimeDatosRgtroPropi(const QVariantList& r, const QString& queDato, const QString& deQuien) const
{
    const bool c = deQuien == QLatin1String("C");
    const bool o = deQuien == QLatin1String("O");
    if (queDato == QLatin1String("N"))
        return campo(r, c ? "TxCorre" : o ? "TxOtraD" : "TxPropi");
    if (queDato == QLatin1String("D"))
        return campo(r, c ? "DirCorre" : o ? "DirOtraD" : "DirPropi");
    if (queDato == QLatin1String("M")) {
        const QString cp = campo(r, c ? "CdMuniCorre" : o ? "CdMuniOtraD" : "CdMuniPropi");
        const QString muni = campo(r, c ? "MuniCorre" : o ? "MuniOtraD" : "MuniPropi");
        // Code 28013 and Madrid give "28013 Madrid"; without a code the name stands alone, with no
        // leading space.
        return cp.isEmpty() ? muni : cp + QLatin1Char(' ') + muni;
    }
    return campo(r, c ? "ProviCorre" : o ? "ProviOtraD" : "ProviPropi");
}

QString Impresion::DimeValorVarMem(const QString& nombre) const
{
    const QString n = nombre.toUpper();
    for (const ValorVarMem& v : ArrVarMem)
        if (v.nombre.toUpper() == n)
            return v.valor;
    // A name that is not in the list prints as itself in capitals, so an unknown TxLocal9 in the
    // model appears on paper as TXLOCAL9.
    return n;
}

// Must run after NdHoja has been raised, because the page number is one of the values. It replaces
// ArrVarMem, which DimeValorVarMem searches, and appends the same set to the document, so a
// listing of two pages ends up with two sets there.
void Impresion::RellenaVarMemHoja(const QString& deQuien, const QVariantList& propi)
{
    const QString cdPro = campo(propi, "CdPro");
    if (a.normas) {
        const QString titulo = deQuien == QLatin1String("F") ? QStringLiteral("Liquidacion 'Comunidad' ") + e.cdFin
            : deQuien == QLatin1String("P")                  ? QStringLiteral("Liquidacion 'Propietario' ") + cdPro
            : deQuien == QLatin1String("C")                  ? QStringLiteral("Liquidacion 'Correspondencia' ") + cdPro
                                                             : QStringLiteral("Liquidacion 'Otra Direc' ") + cdPro;
        a.normas(titulo);
    }
    const bool comunidad = deQuien == QLatin1String("F");
    // Read again for every page. A failed look-up shows its error and leaves its values
    // empty; the page is still composed and printed.
    std::optional<DatosFinca> finca = LeeDatosFinca(e.cdFin);
    if (!finca) {
        MuestraErrorProducido();
        finca = DatosFinca {};
    }
    // The community takes the property's total of pending receipts; an owner's figure is looked
    // up. If that fails, RbosPdtesProp stays blank while RbosPdtes still shows the property's
    // total.
    const std::optional<Importe> saldoPropietario = comunidad ? s.RbosPdtes : DimeSaldoPropietario(e, cdPro);
    if (!saldoPropietario)
        MuestraErrorProducido();
    QString local;
    if (comunidad) {
        local = QStringLiteral("Total Inmueble");
    } else {
        // Null columns are passed over, so "Piso 1", null, "Garaje" gives "Piso 1 Garaje".
        for (const char* c : { "TxLocal01", "TxLocal02", "TxLocal03", "TxLocal04" }) {
            const QVariant v = propi.value(propis.indice(QString::fromLatin1(c)));
            if (v.isNull())
                continue;
            const QString t = v.toString().trimmed();
            local = local.isEmpty() ? t : local + QLatin1Char(' ') + t;
        }
    }
    const auto importe = [](const Importe& i) { return FormateaImporte(i); };
    // The xxx_ entries hold the addressee: the property itself for the community, otherwise the
    // columns chosen by deQuien. TxHayDifer is a row of 65 asterisks when SldDispo and SldBanco
    // differ.
    ArrVarMem = {
        { QStringLiteral("NdHoja"), QStringLiteral("Hoja Nº ") + QString::number(NdHoja) },
        { QStringLiteral("FechaIni"), e.fechaIni },
        { QStringLiteral("FechaFin"), e.fechaFin },
        { QStringLiteral("CdFin"), campo(propi, "CdFin") },
        { QStringLiteral("CdPro"), comunidad ? QStringLiteral("***") : cdPro },
        { QStringLiteral("TxPeriodo"), QStringLiteral("Del ") + e.fechaIni + QStringLiteral(" al ") + e.fechaFin },
        { QStringLiteral("Finca_TxNif"), finca->txNif },
        { QStringLiteral("Finca_Direc"), finca->direc },
        { QStringLiteral("Finca_TxMuni"), finca->txMuni },
        { QStringLiteral("Finca_Nif"), finca->nif },
        { QStringLiteral("xxx_TxNif"), comunidad ? finca->txNif : DimeDatosRgtroPropi(propi, QStringLiteral("N"), deQuien) },
        { QStringLiteral("xxx_Direc"), comunidad ? finca->direc : DimeDatosRgtroPropi(propi, QStringLiteral("D"), deQuien) },
        { QStringLiteral("xxx_TxMuni"),
            comunidad ? finca->txMuni : DimeDatosRgtroPropi(propi, QStringLiteral("M"), deQuien) },
        { QStringLiteral("TxLocal"), local },
        { QStringLiteral("RbosPdtesProp"), saldoPropietario ? importe(*saldoPropietario) : QString() },
        { QStringLiteral("RbosPdtes"), importe(s.RbosPdtes) },
        { QStringLiteral("TxRbosPdtes"), QStringLiteral("Recibos Pendientes = ") + importe(s.RbosPdtes) },
        { QStringLiteral("TotGtos"), importe(s.TotGtos) },
        { QStringLiteral("TotIngr"), importe(s.TotIngr) },
        { QStringLiteral("SldPeri"), importe(s.SldPeri) },
        { QStringLiteral("SldIni"), importe(s.SldIni) },
        { QStringLiteral("SldFin"), importe(s.SldFin) },
        { QStringLiteral("Sld1432"), importe(s.Sld1432) },
        { QStringLiteral("SldDispo"), importe(s.SldDispo) },
        { QStringLiteral("TxHayDifer"), s.SldDispo == s.SldBanco ? QString() : QString(65, u'*') },
    };
    actual->variables.append(ArrVarMem);
}

// "C" draws the body frame, needed on every page; "P" draws the balance box of the last page. Any
// other letter draws nothing. The offsets of 30 and 60 form a double rule outside the columns.
void Impresion::DibujaMarcos(const QString& tipo)
{
    const int L1 = pos.LeftCol1, L2 = pos.LeftCol2, L3 = pos.LeftCol3, R3 = pos.RightCol3, M = pos.MedioCol23;
    const int TC = pos.TopCuerpo, TS = pos.TopSaldos;
    if (tipo == QLatin1String("C")) {
        const int F2 = frontera(2);
        doc->Linea(L1 - 60, TC - 60, R3 + 60, TC - 60);
        doc->Linea(L1 - 30, TC - 30, R3 + 30, TC - 30);
        // Triple rule that closes the heading strip: with TC 3000 and F2 400 it lies at 3350, 3360
        // and 3370, just above 3400, from where NuevaHoja starts counting the rows.
        for (int d : { 50, 40, 30 })
            doc->Linea(L1 - 30, TC + F2 - d, R3 + 30, TC + F2 - d);
        doc->Linea(L1 - 30, TS + 30, R3 + 30, TS + 30);
        doc->Linea(L1 - 60, TS + 60, R3 + 60, TS + 60);
        doc->Linea(L1 - 60, TC - 60, L1 - 60, TS + 60);
        doc->Linea(L1 - 30, TC - 30, L1 - 30, TS + 30);
        doc->Linea(R3 + 30, TC - 30, R3 + 30, TS + 30);
        doc->Linea(R3 + 60, TC - 60, R3 + 60, TS + 60);
        doc->Linea(L2, TC - 30, L2, TS + 30);
        doc->Linea(L3, TC - 30, L3, TS + 30);
    } else if (tipo == QLatin1String("P")) {
        // The box hangs from the body frame: its verticals begin at TS + 60, the frame's outer
        // bottom rule, so it needs no top rule of its own.
        const int YB = pos.TopFinSaldos + altoEsp(0);
        doc->Linea(M - 60, TS + 60, M - 60, YB + 60);
        doc->Linea(M - 30, TS + 60, M - 30, YB + 30);
        doc->Linea(R3 + 30, TS + 60, R3 + 30, YB + 30);
        doc->Linea(R3 + 60, TS + 60, R3 + 60, YB + 60);
        doc->Linea(M - 30, YB + 30, R3 + 30, YB + 30);
        doc->Linea(M - 60, YB + 60, R3 + 60, YB + 60);
    }
}

void Impresion::ImprimeElementoZona(const FilaDefLista* f)
{
    if (!f)
        return;
    // An S at either end is enough here, so "SN" and "NS" both print; ImprimeLineaEspecial looks
    // at one end only.
    const QString se = f->texto(f->SeImprime);
    if (!se.startsWith(QLatin1Char('S')) && !se.endsWith(QLatin1Char('S')))
        return;
    const auto top = EnteroDeModelo(f->Top);
    const auto lft = EnteroDeModelo(f->Left);
    const auto width = EnteroDeModelo(f->Width);
    // A Null where a number is needed leaves the element out.
    if (!top || !lft || !width || f->ForeColor.isNull())
        return;
    const QString varMem = f->texto(f->VarMem);
    const QString zona = f->texto(f->ZonaCampo);
    // A leading < or > is an alignment mark and has to come off before the look-up, or the name
    // would not be found. An element without a variable prints its fixed TxLin.
    QString nombre = varMem;
    if ((zona == QLatin1String("C") || zona == QLatin1String("P"))
        && (varMem.startsWith(QLatin1Char('<')) || varMem.startsWith(QLatin1Char('>'))))
        nombre = varMem.mid(1);
    const QString texto = nombre.isEmpty() ? f->texto(f->TxLin) : DimeValorVarMem(nombre);
    const FuenteTwips fuente = FuenteDeFila(*f);
    const qint32 color = f->ForeColor.toInt();
    // These amounts keep their own Top but take Left and Width from column 3, so they line up with
    // the amounts of the rows above.
    if (kImportesPie.contains(varMem.mid(1), Qt::CaseInsensitive)) {
        EtiquetaTwips c;
        c.top = *top;
        c.left = left(3);
        c.width = ancho(3);
        c.fuente = fuente;
        c.color = color;
        c.alineacion = Alineacion::Derecha;
        c.texto = texto;
        c.encoge = true;
        doc->TextoEnCaja(c);
        return;
    }
    const int w = doc->AnchoTexto(fuente, texto);
    // With ">" the text ends at the right edge: Left 1000, Width 3000 and a text 800 wide start it
    // at 3200. A text wider than Width begins to the left of Left.
    const int x = varMem.startsWith(QLatin1Char('>')) ? *lft + *width - w : *lft;
    doc->Texto(fuente, color, x, *top, texto);
}

void Impresion::ImprimeTituloColumna(const FilaDefLista* f)
{
    if (!f)
        return;
    // Cola 701 is the title of column 1. A title needs a width of at least 100, whereas the cells
    // of the rows print at any positive width.
    const int k = f->Cola - 700;
    if (f->TxLin.isNull() || ancho(k) < 100 || left(k) < 0)
        return;
    const QString titulo = m.ArrTituloColumna.value(k);
    EtiquetaTwips c;
    c.top = frontera(0);
    c.left = left(k);
    c.width = ancho(k);
    c.fuente = FuenteDeFila(*f);
    c.color = f->ForeColor.toInt();
    // The first two characters of the stored title are not printed; AlineacionDeTitulo gets the
    // title with them, here and for the cells in celda.
    c.texto = titulo.mid(2);
    c.alineacion = AlineacionDeTitulo(titulo);
    doc->TextoEnCaja(c);
}

void Impresion::celda(int k, const QString& t, const FuenteTwips& fuente, qint32 color, int top, bool importe)
{
    if (t.isEmpty())
        return;
    EtiquetaTwips c;
    c.top = top;
    c.left = left(k);
    c.width = ancho(k);
    c.fuente = fuente;
    c.color = color;
    c.texto = t;
    c.alineacion = AlineacionDeTitulo(m.ArrTituloColumna.value(k));
    c.encoge = importe;
    doc->TextoEnCaja(c);
}

// The orden letter decides what a row shows: D has date, concept and amount; B has the concept
// alone; F has concept and amount. B and F are bold beneath a rule. A, C, E and G print no text
// but still take up a line's height.
void Impresion::ImprimeLineaMovimiento(const FilaComodoBalLiq& r)
{
    FuenteTwips fuente = cuerpo.fuente;
    const bool rotulo = r.orden == QLatin1String("B") || r.orden == QLatin1String("F");
    if (rotulo) {
        doc->Linea(pos.LeftCol1 - 30, TopLinea - 20, pos.RightCol3 + 30, TopLinea - 20);
        fuente.negrita = true;
    }
    const bool vacia = r.orden == QLatin1String("A") || r.orden == QLatin1String("C") || r.orden == QLatin1String("E")
        || r.orden == QLatin1String("G");
    const bool detalle = r.orden == QLatin1String("D");
    for (int k = 1; k <= nColumnas(); ++k) {
        // Skipping a column here also skips its sum: if the Pts column has no width, SumaImportes
        // stays at zero.
        if (ancho(k) <= 0)
            continue;
        const QString v = m.ArrVarMemColumna.value(k);
        QString t;
        bool importe = false;
        if (vacia) {
        } else if (v.compare(QLatin1String("Fecha"), Qt::CaseInsensitive) == 0) {
            if (detalle)
                t = r.fecha.toString(QStringLiteral("dd/MM/yyyy"));
        } else if (v.compare(QLatin1String("TxCo"), Qt::CaseInsensitive) == 0) {
            t = r.txCo;
        } else if (v.compare(QLatin1String("Pts"), Qt::CaseInsensitive) == 0) {
            // Only detail rows are added; the amount of an F row is printed without entering the
            // carried sum.
            if (detalle)
                SumaImportes += r.pts;
            if (detalle || r.orden == QLatin1String("F"))
                t = FormateaImporte(r.pts, m.ArrMascaraColumna.value(k));
            importe = true;
        }
        celda(k, t, fuente, cuerpo.color, TopLinea, importe);
    }
}

void Impresion::ImprimeLineaEspecial(int k)
{
    const FilaDefLista* f = fila(m.ArrRecnoLinea.value(k, -1));
    if (!f)
        return;
    const QString se = f->texto(f->SeImprime);
    const QChar c = k == 11 ? (se.isEmpty() ? QChar() : se.front()) : (se.isEmpty() ? QChar() : se.back());
    if ((k != 10 && k != 11 && k != 12) || c != u'S')
        return;
    const FuenteTwips fuente = FuenteDeFila(*f);
    const qint32 color = f->ForeColor.toInt();
    const QString tx = f->texto(f->TxLin);
    if (ancho(2) > 0 && !tx.isEmpty())
        celda(2, tx, fuente, color, TopLinea);
    if (ancho(3) > 0)
        celda(3, FormateaImporte(SumaImportes, m.ArrMascaraColumna.value(3)), fuente, color, TopLinea, true);
}

void Impresion::ImprimeLogo()
{
    const FilaDefLista* f = recnoLogo == 0 ? nullptr : fila(recnoLogo);
    if (!f || FicheroLogoEmpresa().isEmpty())
        return;
    const QImage imagen = ImagenLogoComun();
    if (imagen.isNull())
        return;
    // A position without a number falls back to 150 twips from each edge.
    const int x = EnteroDeModelo(f->Left).value_or(150);
    const int y = EnteroDeModelo(f->Top).value_or(150);
    const QSize tamano = TamanoDeLogo(*f, imagen);
    doc->Imagen(imagen, x, y, tamano.width(), tamano.height());
}

void Impresion::NuevaHoja(const QString& deQuien, const QVariantList& propi)
{
    ++NdHoja;
    RellenaVarMemHoja(deQuien, propi);
    // The carried sum belongs to the page being left, so it has to be drawn before NuevaPagina.
    // Page 1 has nothing to carry and needs no break.
    if (NdHoja != 1) {
        TopLinea = frontera(1) + topEsp(11);
        if (altoEsp(11) > 0)
            ImprimeLineaEspecial(11);
        doc->NuevaPagina();
    }
    ImprimeLogo();
    DibujaMarcos(QStringLiteral("C"));
    for (qsizetype i = 1; i < m.ArrRecnoCabecera.size(); ++i)
        ImprimeElementoZona(fila(m.ArrRecnoCabecera.at(i)));
    for (qsizetype i = 1; i < m.ArrRecnoColumna.size(); ++i)
        ImprimeTituloColumna(fila(m.ArrRecnoColumna.at(i)));
    // Example with frontera(0) 3000, frontera(2) 400, both topEsp values 20 and altoEsp(12) 240:
    // the first row prints at 3420 on page 1 and at 3680 on later pages, below the brought-forward
    // line.
    TopLinea = frontera(0) + frontera(2);
    if (NdHoja != 1) {
        TopLinea += topEsp(12);
        ImprimeLineaEspecial(12);
        TopLinea += altoEsp(12);
    }
    TopLinea += topEsp(0);
}

// Adds one document and prints all the movement rows into it. deQuien is F for the community, P
// for the owner, C for the correspondence address and O for the other address.
void Impresion::ImprimeListado(const QString& deQuien, const QVariantList& propi)
{
    documentos.append(DocumentoBalLiq { deQuien, deQuien == QLatin1String("F") ? QString() : campo(propi, "CdPro"), {}, {} });
    actual = &documentos.last();
    doc = &actual->documento;
    if (a.progreso)
        a.progreso(0);
    // Starts beyond the lower limit so that the first row itself opens page 1 through NuevaHoja.
    TopLinea = frontera(1) + 30;
    NdHoja = 0;
    SumaImportes = Importe();
    const int h0 = altoEsp(0);
    const int t0 = topEsp(0);
    for (qsizetype i = 0; i < comodo.size(); ++i) {
        // TopLinea is still the top of the previous row. With frontera(1) 10000, h0 240 and t0 20,
        // a row at 9740 is followed by one at 9980, and after that one a new page opens.
        if (TopLinea + h0 + t0 > frontera(1)) {
            NuevaHoja(deQuien, propi);
        } else {
            TopLinea += h0;
        }
        ImprimeLineaMovimiento(comodo.at(i));
        // The last row reports 100 outright; three rows report 33, 67 and 100.
        if (a.progreso)
            a.progreso(i + 1 == comodo.size() ? 100 : int(std::lround(100.0 * double(i + 1) / double(comodo.size()))));
    }
    TopLinea = frontera(1) + topEsp(10);
    if (altoEsp(10) > 0)
        ImprimeLineaEspecial(10);
    // Box and footer come after the rows, when the current page is known to be the last; NuevaHoja
    // draws neither.
    DibujaMarcos(QStringLiteral("P"));
    for (qsizetype i = 1; i < m.ArrRecnoPie.size(); ++i)
        ImprimeElementoZona(fila(m.ArrRecnoPie.at(i)));
}

// COALESCE keeps the place of null names from depending on how the database sorts nulls, and CdPro
// settles equal names. Any option other than 1 to 3 sorts by CdPro alone.
QString orden(int opcion)
{
    switch (opcion) {
    case 1:
        return QStringLiteral("ORDER BY COALESCE(TxPropi, ''), CdPro");
    case 2:
        return QStringLiteral("ORDER BY COALESCE(TxCorre, ''), CdPro");
    case 3:
        return QStringLiteral("ORDER BY COALESCE(TxOtraD, ''), CdPro");
    default:
        return QStringLiteral("ORDER BY CdPro");
    }
}

} // namespace

// Answers nothing only when the owner rows cannot be read, and shows no message for it here.
// Without owners, or when the model does not load, it answers a listing without documents, so
// callers must expect an empty one.
std::optional<ListadoBalLiq> ImprimeLiquidaciones(
    const EntradaBalLiq& e, const QList<FilaComodoBalLiq>& filas, const SaldosBalLiq& s, const AvisosBalLiq& avisos)
{
    Impresion imp(e, filas, s, avisos);
    const Base& kum = Estado().DaoBaseKum;
    if (!fincas::LeeFilas(kum,
            QStringLiteral("SELECT * FROM ") + kum.tabla(QStringLiteral("Propi")) + QStringLiteral(" WHERE CdFin = ? ")
                + orden(e.orden),
            { e.cdFin }, imp.propis))
        return std::nullopt;
    ListadoBalLiq r;
    if (imp.propis.filas.isEmpty()) {
        MuestraMensaje(QStringLiteral("No se ha seleccionado Ningún Propietario"), vbInformation);
        return r;
    }
    if (!imp.carga())
        return r;
    r.posiciones = imp.posiciones();

    const auto lleno = [&](const QVariantList& f, const char* c) {
        const QVariant v = f.value(imp.propis.indice(QString::fromLatin1(c)));
        return !v.isNull() && !v.toString().trimmed().isEmpty();
    };
    // Any owner row would serve for the community listing, which takes nothing but CdFin from it;
    // the chosen order therefore does not affect it.
    imp.ImprimeListado(QStringLiteral("F"), imp.propis.filas.first());
    if (e.conta)
        for (const QVariantList& f : imp.propis.filas) {
            // The three tests are independent: an owner with TxPropi and TxOtraD filled and
            // TxCorre blank gets two listings, P and O. Null and spaces alone both count as blank.
            if (lleno(f, "TxPropi"))
                imp.ImprimeListado(QStringLiteral("P"), f);
            if (lleno(f, "TxCorre"))
                imp.ImprimeListado(QStringLiteral("C"), f);
            if (lleno(f, "TxOtraD"))
                imp.ImprimeListado(QStringLiteral("O"), f);
        }
    r.documentos = imp.documentos;
    return r;
}

} // namespace velmor
