/*
 * Shows the movements of a document, or of one accounting entry, in a grid with their debit and
 * credit totals, and prepares them for a printed listing. The constructor builds the choice panel
 * and either loads the document the caller left in the shared inquiry data or waits for a code
 * typed in the box. Both kinds of request end in trae(), which reads RsMovtos, fills the grid and
 * writes the totals. The listing is made from RsMovtos, so it prints what was last read, and
 * m_cabecera tells it whether an entry or a document is on view.
 */
#include "ledger/YfkCTdocAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "ledger/ComodosConsultas.h"
#include "reports/FlexInformes.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace velmor
{

YfkCTdocAdo::YfkCTdocAdo(QWidget* parent)
    : VentanaConsulta(QStringLiteral("YfkCTdocAdo"), Marca::Bloque, parent)
{
    setWindowTitle(QStringLiteral("VISUALIZACION DE LOS MOVIMIENTOS DEL DOCUMENTO SELECCIONADO"));
    const ConstantesDalVex& k = Constantes();
    resize(TwipsAPixeles(this, 8760), TwipsAPixeles(this, 4590, true));
    ColocaFormularioConTamano(this, 0);
    MasCtas->setToolTip(QStringLiteral("Volver a la pantalla  para nueva seleccion"));
    PanelCTAS = MarcoConsulta(this, "PanelCTAS");
    auto* g = new QGridLayout(PanelCTAS);
    g->addWidget(new QLabel(QStringLiteral("VISUALIZA MOVMIENTOS DE UN DOCUMENTO"), PanelCTAS), 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Codigo de documento"), PanelCTAS), 1, 0);
    mayini = new QLineEdit(PanelCTAS);
    mayini->setObjectName(QStringLiteral("mayini"));
    mayini->setMaxLength(qMax(k.LongCdDo, 1));
    // The template's letters, any character, then the number's digits.
    const int letras = qBound(0, int(k.LongCdAs), qMax(int(k.LongCdDo), 0));
    // The two quotas share the document length. With LongCdDo 8 and LongCdAs 3 the pattern is
    // .{0,3}\d{0,5}; with LongCdAs 10 the letters are held to 8 and no digits are left. The inner
    // qMax keeps the upper bound from falling below 0, as qBound needs.
    mayini->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(".{0,%1}\\d{0,%2}").arg(letras).arg(qMax(k.LongCdDo - letras, 0))), mayini));
    g->addWidget(mayini, 1, 1);
    m_paneles = { PanelCTAS };
    colocados({ PanelCTAS });
    // Registers the box, which is what makes Enter in it reach enterEn() and so start the query.
    tecleaSobre(mayini);

    menu_emergente->addAction(QStringLiteral("Visualizar los movimientos del asiento seleccionado"), this, [this] { verAsiento(); });
    anadeAccionesSuma(QStringLiteral("Sumar datos que luego seleccionaremos"),
        QStringLiteral("Borrado seleccion y acumulado de datos"));
    connect(VeteaListar, &QPushButton::clicked, this, &YfkCTdocAdo::listar);
    connect(Salir, &QPushButton::clicked, this, &YfkCTdocAdo::salir);
    conectaMasCuentas(PanelCTAS, mayini);

    // Load.
    DocumentoInicial = DatosConsulta().CodigoConsulta.trimmed();
    GnArrayFlexYfkasto(Layout);
    // The same positions columna() gives for codes 137 and 138, written here as numbers; a change
    // to one must be made in the other. The totals line hangs from the debit column.
    m_colDebe = 28;
    m_colHaber = 29;
    m_colTotales = 28;
    preparaRejilla(QStringLiteral("PANDO"));
    // The grid as wide as its layout plus 60, or 150 twips narrower than a window narrower
    // than that; then centred, 50 twips to the left. Resizing changes neither.
    m_anchoRejilla = anchoRejillaPedido();
    // With a window 600 pixels wide, a layout asking for 900 and 150 twips worth 10 pixels, the
    // grid gets 590. A layout asking for 500 keeps its 500.
    if (m_anchoRejilla > width())
        m_anchoRejilla = width() - tx(150);
    m_izquierdaRejilla = (width() - m_anchoRejilla - tx(100)) / 2;
    if (DatosConsulta().EjerDeConsulta.isEmpty())
        DatosConsulta().EjerDeConsulta = Estado().EjerDeTrabajo;
    // The trimmed code decides, so a code of blanks alone counts as no document. With a document
    // there is nothing to choose and the panel goes; without one, listing stays off until Enter
    // has run a query.
    if (!DocumentoInicial.isEmpty()) {
        TraeMovtosDocumento(DatosConsulta().CodigoConsulta);
        MasCtas->hide();
        PanelCTAS->hide();
    } else {
        VeteaListar->setEnabled(false);
    }
}

void YfkCTdocAdo::coloca(int ancho, int alto)
{
    centra(PanelCTAS, ancho);
    colocaCabecera(colocaALaDerecha(ancho, { Salir, MasCtas, VeteaListar }));
    colocaRejillas(m_izquierdaRejilla, m_anchoRejilla, alto);
}

// While m_anchoRejilla is still -1 the base class works the width out, which is how the
// constructor gets its first figure. From then on the stored width is the answer.
int YfkCTdocAdo::anchoRejillaPedido() const
{
    return m_anchoRejilla >= 0 ? m_anchoRejilla : VentanaConsulta::anchoRejillaPedido();
}

int YfkCTdocAdo::columna(int codigo) const
{
    // Codes 100 to 117 fall on columns 0 to 17, so 105 is column 5. After them the order is broken
    // by 132 and 130: 118 is column 19 and 119 is column 21. Other codes give -1.
    if (codigo >= 100 && codigo <= 117)
        return codigo - 100;
    switch (codigo) {
    case 132: return 18;
    case 118: return 19;
    case 130: return 20;
    case 119: return 21;
    case 120: return 22;
    case 121: return 23;
    case 122: return 24;
    case 123: return 25;
    case 124: return 26;
    case 125: return 27;
    case 137: return 28;
    case 138: return 29;
    default: return -1;
    }
}

bool YfkCTdocAdo::TraeMovtosDocumento(const QString& codigo)
{
    // A document's header names what its code box holds.
    m_cabecera.clear();
    return trae(SeleccionDocumento(codigo), QStringLiteral("   Codigo de documento Solicitado ------> ") + codigo,
        QStringLiteral("        Totales del Documento ---------------->       "));
}

// Shows one entry in the document grid. The number kept in m_cabecera makes listar() print the
// entry's header instead of the code box, and the choice panel and its button go because the
// caller has already chosen.
bool YfkCTdocAdo::TraeMovtosAsiento(qint32 ndAs, int anno)
{
    m_cabecera = QStringLiteral("Detalle del Asiento  ---> ") + QString::number(ndAs);
    setWindowTitle(QStringLiteral("VISUALIZACION DE LOS MOVIMIENTOS DEL ASIENTO SELECCIONADO"));
    const bool r = trae(SeleccionAsiento(ndAs, anno),
        QStringLiteral("   Asiento Solicitado ------> ") + QString::number(ndAs) + QStringLiteral(" / ")
            + QString::number(anno),
        QStringLiteral("        Totales del Asiento ---------------->       "));
    MasCtas->hide();
    PanelCTAS->hide();
    VeteaListar->setEnabled(true);
    return r;
}

// Common loader for documents and entries: it empties the grids, reads the movements, writes a row
// for each and then the totals. It answers true even when no movement was found, so the result
// does not tell whether there are rows.
bool YfkCTdocAdo::trae(const SeleccionMovtos& s, const QString& cabecera, const QString& totales)
{
    TotalDebe = Importe();
    TotalHaber = Importe();
    RelojConsulta reloj;
    vaciaRejillas();
    // Hidden while it is filled.
    RejaFL->hide();
    // After a failed read the error is shown and the method goes on, so that the grid hidden above
    // is shown again at the end.
    if (!LeeMovtos(Estado().ConexionDalVex, s, RsMovtos))
        MuestraErrorProducido();
    if (!RsMovtos.isEmpty())
        PandocuTX->setText(cabecera);
    for (const QSqlRecord& r : std::as_const(RsMovtos)) {
        FilaConsulta f;
        EscribeCamposMovto(r, f);
        const DebeHaber d = PonDebeHaber(r, f);
        // The totals add the amounts PonDebeHaber() answers for each side, not the formatted text
        // of the cells.
        TotalDebe += d.debe;
        TotalHaber += d.haber;
        anadeFila(f);
    }
    if (RsMovtos.isEmpty()) {
        MuestraCaja(QStringLiteral(" No se incluyeron registros"), vbOKOnly + vbCritical, QStringLiteral("error"));
        reloj.quita();
        completaConBlancas(14);
    } else if (RejaFL->rowCount() < 26) {
        // Short results are padded with empty rows: 3 movements give 26 rows, while 40 stay at 40.
        RejaFL->setRowCount(26);
    }
    RejaFL2->item(0, 0)->setText(totales);
    RejaFL2->item(0, 1)->setText(FormateaImporte(TotalDebe));
    RejaFL2->item(0, 2)->setText(FormateaImporte(TotalHaber));
    // The selection table is sized from the grid, so this comes after the last change to the
    // number of rows.
    vaciaMatrizSuma();
    RejaFL->show();
    return true;
}

// Runs at the first showing. The focus test reads the shared code before the next step replaces it
// with the trimmed copy kept at load.
void YfkCTdocAdo::activa()
{
    if (DatosConsulta().CodigoConsulta.isEmpty())
        mayini->setFocus();
    DatosConsulta().CodigoConsulta = DocumentoInicial;
}

void YfkCTdocAdo::entraCaja(QLineEdit* caja)
{
    if (caja == mayini)
        caretAlPrincipio(mayini);
}

// Enter runs the query for the typed code, then allows listing and hides the panel whatever was
// found; MasCtas brings the panel back.
void YfkCTdocAdo::enterEn(QLineEdit* caja)
{
    if (caja != mayini)
        return;
    TraeMovtosDocumento(mayini->text());
    VeteaListar->setEnabled(true);
    PanelCTAS->hide();
}

void YfkCTdocAdo::listar()
{
    ContextoListado c;
    c.OpcionesListado = QVariantList { 0 };
    c.CodInformeListado = QStringLiteral("ComodoDO");
    c.TablaComodoListado = QStringLiteral("ComodoDO");
    // The working table must be created and then filled before the listing is launched; a failure
    // in either step ends the method with nothing printed.
    if (PreparaComodoConsulta(c.TablaComodoListado, CamposComodoDO()) != ComodoConsulta::Creada)
        return;
    if (!RellenaComodoDO(RsMovtos))
        return;
    c.TituloListado = QStringLiteral("DATOS POR DOCUMENTO");
    c.CabeceraListado
        = m_cabecera.isEmpty() ? QStringLiteral("Detalle del Documento  ---> ") + mayini->text() : m_cabecera;
    // Calling an empty std::function throws, so the listing is launched only when one has been
    // set.
    if (Lista)
        Lista(c);
}

void YfkCTdocAdo::salir()
{
    sale(DocumentoInicial);
}

} // namespace velmor
