/*
 * Lets the user design one document model on screen: pick a document, a model to read and a model
 * to save under, then move, rewrite and restyle the fields on the sheet. CambiaModoDisenoDocto
 * switches the window between choosing ("P") and editing, and ReiniciaDisenoDocto leads back to
 * choosing. The sheet state is the window's m_hoja; HojaDoctoWidget paints it through a reference
 * and turns drags into MueveCampoDocto calls, while MenuDe builds the menus whose actions alter
 * it. Edits are reported through HojaCambiada. Saving or deleting successfully ends the editing.
 */
#include "layouts/frmConfigDoctosAdo.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/PintaLogoModelo.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <utility>

namespace velmor
{

// The sheet: the printer's page with the first document's labels and the copies.
class HojaDoctoWidget : public HojaDisenoWidget
{
public:
    HojaDoctoWidget(HojaDocto& h, frmConfigDoctosAdo* ventana, QWidget* padre)
        : HojaDisenoWidget(ventana, padre)
        , m_hoja(h)
        , m_docto(ventana)
    {
    }
    // The label under a sheet point, the frontier included; -1 for the bare sheet.
    int CampoEn(QPoint t) const
    {
        // Searched from the last label down because paintEvent draws them upwards from 0: where
        // two overlap, the one seen on top is found. The frontier, index 0, gives way to any field
        // lying on it.
        for (int i = HojaDocto::kCampos; i >= 0; --i)
            if (PuntoEnEtiqueta(m_hoja.lblCam[i], t))
                return i;
        return -1;
    }
    void ajusta() override { ajustaA(m_hoja.AnchoHoja, m_hoja.AltoHoja); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const double k = escala();
        // The canvas l takes twips and scales them itself, while calls made straight on p need
        // their coordinates multiplied by k.
        LienzoTwips l(&p, k);
        l.PonPapelPantalla(m_hoja.AnchoHoja, m_hoja.AltoHoja);
        // PintaLogoModelo is not handed the logo's record, so it is put in place before each
        // paint.
        RecnoLogo() = m_hoja.RecnoLogo;
        PintaLogoModelo(l, 0);
        // Copias may be null; the sheet then shows just the first document.
        if (m_hoja.Copias)
            PintaDocumentos(*m_hoja.Copias, l, 1);
        p.setPen(Qt::black);
        // The separator lines run as far as the frontier label is wide, from the left edge of the
        // sheet.
        for (int s = 0; s < 2; ++s)
            if (m_hoja.SeparaVisible[s])
                p.drawLine(QPointF(0, m_hoja.SeparaY[s] * k), QPointF(m_hoja.lblCam[0].width * k, m_hoja.SeparaY[s] * k));
        const auto caja = [&](const EtiquetaHoja& e) { return QRectF(e.left * k, e.top * k, e.width * k, e.height * k); };
        for (int i = 0; i <= HojaDocto::kCampos; ++i) {
            const EtiquetaHoja& e = m_hoja.lblCam[i];
            if (!e.visible)
                continue;
            if (e.opaca)
                p.fillRect(caja(e), palette().button());
            if (e.borde) {
                p.setPen(Qt::black);
                p.drawRect(caja(e));
            }
            l.PonFuente(e.fuente);
            l.PonColor(e.color);
            // Right-aligned text ends at the label's right edge: with left 1000, width 600 and a
            // text 250 wide it starts at 1350. Any other alignment starts at the left edge.
            const int x = e.alineacion == Alineacion::Derecha ? e.left + e.width - l.AnchoTexto(e.caption) : e.left;
            l.Texto(x, e.top, e.caption);
        }
        // During a drag the label stays where it was and a dotted outline of its size follows the
        // mouse. It is drawn last so that nothing covers it.
        if (m_arrastrando) {
            const EtiquetaHoja& e = m_hoja.lblCam[m_arrastre];
            p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
            p.drawRect(QRectF((m_punto.x() - m_agarre.x()) * k, (m_punto.y() - m_agarre.y()) * k, e.width * k, e.height * k));
        }
    }
    void mousePressEvent(QMouseEvent* ev) override
    {
        // While the text editor is open the sheet takes no presses, so the field being edited
        // cannot be dragged from under it.
        if (editorAbierto())
            return;
        const QPoint t = aTwips(ev->position());
        const int el = CampoEn(t);
        // menuDePulsacion is asked before any drag starts; when it returns true the press has been
        // used up.
        if (el < 0 || menuDePulsacion(ev, el))
            return;
        // The frontier has a menu but cannot be dragged.
        if (ev->button() != Qt::LeftButton || el == 0)
            return;
        m_docto->ElementoEnMenu = el;
        m_arrastre = el;
        // The grip is the distance from the label's corner to the mouse, so the label does not
        // jump to the pointer. A press at (1200, 540) on a label at (1000, 500) keeps (200, 40);
        // released at (1700, 840), the label goes to (1500, 800).
        m_agarre = t - QPoint(m_hoja.lblCam[el].left, m_hoja.lblCam[el].top);
        m_punto = t;
        m_arrastrando = true;
    }
    void mouseMoveEvent(QMouseEvent* ev) override
    {
        const QPoint t = aTwips(ev->position());
        // Moving over the sheet gives the focus back to the open editor, so typing goes on there.
        if (m_ventana->txtMovil->isVisible())
            m_ventana->txtMovil->setFocus();
        const int el = CampoEn(t);
        m_ventana->lblNormas->setText(el >= 0 ? m_hoja.lblCam[el].toolTip : m_hoja.ToolTipHoja);
        if (m_arrastrando) {
            m_punto = t;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* ev) override
    {
        if (!m_arrastrando || ev->button() != Qt::LeftButton)
            return;
        m_arrastrando = false;
        const QPoint t = aTwips(ev->position());
        const QPoint nuevo = t - m_agarre;
        // On a field (the frontier included) the bottom edge is tested, on the sheet the top.
        if (MueveCampoDocto(m_hoja, m_arrastre, nuevo.x(), nuevo.y(), CampoEn(t) >= 0))
            m_ventana->HojaCambiada();
        // Repainted even when the move was refused, to wipe the dotted outline.
        update();
    }

private:
    // A reference to the window's own sheet: what the menus change is what the next paint shows.
    HojaDocto& m_hoja;
    // The same window that the base class knows, kept in its own type so that ElementoEnMenu can
    // be reached.
    frmConfigDoctosAdo* m_docto;
    int m_arrastre = 0;
    QPoint m_agarre;
    QPoint m_punto;
    // m_arrastre, m_agarre and m_punto mean something while this is true.
    bool m_arrastrando = false;
};

namespace
{

DialogosConfigDoctos& dialogos()
{
    // One set for all designers of this kind, made at first use. The constructor hands this
    // reference to DisenadorModelo, and PonDialogosConfigDoctos exchanges what it holds.
    static DialogosConfigDoctos d;
    return d;
}

// Gives the distinct values of one column in order. campo is written into the statement because a
// column name cannot be bound, so it must be a real column of DEFINELISTA2; the callers here pass
// the literals QueListado and QueModelo. documento counts when porDocumento is true, and is
// ignored otherwise.
QStringList consultaCodigos(const QString& campo, const QString& documento, bool porDocumento)
{
    const Base& b = Estado().BaseListaTbq;
    QStringList r;
    // The values are bound by position, so they must be added in the order of the question marks:
    // the zone first, then the document.
    QVariantList valores { QStringLiteral("U") };
    QString sql = QStringLiteral("SELECT DISTINCT ") + campo + QStringLiteral(" FROM ") + b.tabla(QStringLiteral("DEFINELISTA2"))
        + QStringLiteral(" WHERE ZonaCampo = ? AND Cola = 0");
    if (porDocumento) {
        sql += QStringLiteral(" AND QueListado = ?");
        valores << documento;
    }
    sql += QStringLiteral(" ORDER BY ") + campo;
    if (auto q = Consulta(b, sql, valores)) {
        while (q->next())
            r << q->value(0).toString();
    } else
        MuestraErrorProducido();
    // After a failed query the list is empty and the error has been shown, so the caller goes on
    // as with no codes stored.
    return r;
}

// Right edge of the vertical scroll bar and bottom of the horizontal one, in twips.
constexpr int kBordeHoja = 9015 + 255;
// This makes 6225 twips, and kBordeHoja 9270. The viewport, placed at (105, 1350), is therefore
// 9165 wide and 4875 high.
constexpr int kPieHoja = 5970 + 255;

} // namespace

frmConfigDoctosAdo::frmConfigDoctosAdo(QWidget* padre)
    : DisenadorModelo(padre, dialogos())
{
    setObjectName(QStringLiteral("frmConfigDoctosAdo"));
    setWindowTitle(QStringLiteral("Modificación, Anulación, Duplicación y/o Prueba de Documentos de la Aplicación"));
    const auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    frameCombos = new QFrame(this);
    frameCombos->setObjectName(QStringLiteral("frameCombos"));
    frameCombos->setGeometry(r(0, -30, 3855, 990));
    // The lambda returns the label so that the model captions can be given their smaller letter in
    // the same statement.
    const auto etiqueta = [&](const char* nombre, const QString& texto, const QRect& lugar) {
        auto* l = new QLabel(texto, frameCombos);
        l->setObjectName(QLatin1String(nombre));
        l->setGeometry(lugar);
        return l;
    };
    etiqueta("Label1", QStringLiteral(" Documentos "), r(135, 195, 1485, 300));
    // The models' captions in the letter their narrow places were drawn for.
    const QFont letra(QStringLiteral("MS Sans Serif"), 8);
    etiqueta("Label2", QStringLiteral("Leer Modelo"), r(2040, 255, 1095, 210))->setFont(letra);
    etiqueta("Label3", QStringLiteral("Grabar Modelo"), r(2040, 600, 1095, 210))->setFont(letra);
    const char* ayudas[3] = { "Seleccionar el Tipo de Listado a Leer, Modificar, Anular, Duplicar y/o Listar.",
        "Seleccionar Modelo del Listado que se desee Anular, Modificar, Listar y/o Duplicar",
        "Seleccionar Modelo del Listado a Modificar, Grabar y/o Duplicar" };
    const QRect lugares[3] = { r(105, 555, 1605, 315), r(3150, 210, 630, 315), r(3150, 570, 630, 315) };
    for (int i = 0; i < 3; ++i) {
        cmbListados[i] = new QComboBox(frameCombos);
        cmbListados[i]->setObjectName(QStringLiteral("cmbListados%1").arg(i));
        cmbListados[i]->setToolTip(QString::fromUtf8(ayudas[i]));
        cmbListados[i]->setGeometry(lugares[i]);
        cmbListados[i]->setMinimumContentsLength(2);
    }
    conectaCombos();

    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("frameBotones"));
    botones->setGeometry(r(3915, -30, 3705, 990));
    cmdAnula = boton(botones, "cmdAnula", QStyle::SP_TrashIcon, QString(), r(150, 195, 600, 600));
    cmdMod = boton(botones, "cmdMod", QStyle::SP_FileDialogContentsView, QString(), r(855, 195, 600, 600));
    cmdNew = boton(botones, "cmdNew", QStyle::SP_FileIcon, QString(), r(1545, 195, 600, 600));
    cmdUndo = boton(botones, "cmdUndo", QStyle::SP_ArrowBack, QStringLiteral("Anula Modificaciones y/o Digitaciones"),
        r(2250, 195, 600, 600));
    cmdGraba = boton(botones, "cmdGraba", QStyle::SP_DialogSaveButton, QString(), r(2955, 195, 600, 600));
    auto* salir = new QFrame(this);
    salir->setObjectName(QStringLiteral("frameSalir"));
    salir->setGeometry(r(7680, -30, 1575, 990));
    cmdImprime = boton(salir, "cmdImprime", QStyle::SP_FileDialogDetailedView,
        QStringLiteral("Prueba de impresión (DOS HOJAS para ver salto de página) "), r(150, 195, 600, 600));
    cmdSalir = boton(salir, "cmdSalir", QStyle::SP_DialogCloseButton, QStringLiteral("Finaliza la Ejecucion del Programa Actual"),
        r(840, 195, 600, 600));

    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setGeometry(r(0, 1035, 9255, 255));
    normasAlPasar({ cmbListados[0], cmbListados[1], cmbListados[2], cmdAnula, cmdMod, cmdNew, cmdUndo, cmdGraba,
        cmdImprime, cmdSalir });

    frameDeLaPicture = new QScrollArea(this);
    frameDeLaPicture->setObjectName(QStringLiteral("frameDeLaPicture"));
    // The viewport with its two scroll bars, down to the bottom of the horizontal one.
    frameDeLaPicture->setGeometry(r(105, 1350, kBordeHoja - 105, kPieHoja - 1350));
    frameDeLaPicture->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of the sheet in setWidget; the sheet in turn is handed to
    // creaEditor as the place of the text editor.
    PictureHoja = new HojaDoctoWidget(m_hoja, this, frameDeLaPicture);
    PictureHoja->setObjectName(QStringLiteral("PictureHoja"));
    frameDeLaPicture->setWidget(PictureHoja);
    creaEditor(PictureHoja, true);
    // The same limit at which CambiarTextoDocto cuts the caption it puts into the editor.
    txtMovil->setMaxLength(kLargoTxLin);

    // The sheet is one page of the program's printer.
    PaginaDeImpresora(m_hoja.AnchoHoja, m_hoja.AltoHoja);
    // Comes after PaginaDeImpresora, which fills in the page size that ajusta reads.
    PictureHoja->ajusta();

    conectaBotones();

    // No entry is selected until primeraActivacion fills the lists.
    for (QComboBox* c : cmbListados)
        c->setCurrentIndex(-1);
    CambiaModoDisenoDocto(QStringLiteral("P"));
}

frmConfigDoctosAdo::~frmConfigDoctosAdo() = default;

// Brings the window to a known start: placed, choosing, with all buttons but the exit disabled.
// The documents are then read and one is selected. If colocaListados returns a negative number
// there is none to work on, and the method stops with the buttons still off.
void frmConfigDoctosAdo::primeraActivacion()
{
    ColocaFormulario(this, 0);
    CambiaModoDisenoDocto(QStringLiteral("P"));
    for (QPushButton* b : { cmdAnula, cmdMod, cmdNew, cmdUndo, cmdGraba, cmdImprime })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    // An empty document and false ask for the documents themselves, with no filter by code.
    const QStringList documentos = consultaCodigos(QStringLiteral("QueListado"), QString(), false);
    if (colocaListados(documentos, QStringLiteral("No existe ningun Documento"),
            QStringLiteral("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"),
            Qt::MatchFixedString | Qt::MatchCaseSensitive)
        < 0)
        return;
    // With a document in place the next choice is its model, so the focus goes to that box and its
    // entries are read.
    cmbListados[1]->setFocus();
    llenaModelos();
}

bool frmConfigDoctosAdo::llenaModelos()
{
    // The query travels as a lambda for llenaModelosCon to run. With no document selected it
    // returns an empty list and leaves the database alone.
    return llenaModelosCon([this] {
        return cmbListados[0]->currentIndex() < 0
            ? QStringList()
            : consultaCodigos(QStringLiteral("QueModelo"), cmbListados[0]->currentText(), true);
    });
}

bool frmConfigDoctosAdo::llenaListados()
{
    return llenaListadosCon([] { return consultaCodigos(QStringLiteral("QueListado"), QString(), false); },
        QStringLiteral("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
}

void frmConfigDoctosAdo::HabilitaBotonesDocto() { habilitaBotones(); }

void frmConfigDoctosAdo::CambiaModoDisenoDocto(const QString& modo)
{
    // Either case of "P" means choosing; any other mode starts editing with what the combos say.
    if (modo.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
        modoEleccion();
        txtMovil->setVisible(false);
        // The height reaches the bottom of the help line, 1035 plus 255 twips, and adds the title
        // band: the sheet below it is cut off while choosing.
        setFixedSize(RectTwips(this, 0, 0, 9375, 1035 + 255 + DimeAltoBandaAzul()).size());
        return;
    }
    for (QPushButton* b : { cmdMod, cmdNew, cmdGraba })
        b->setEnabled(false);
    // The combos are locked before their texts are copied, since the sheet belongs to that choice
    // until the designer is reset.
    frameCombos->setEnabled(false);
    m_hoja.QueListado = cmbListados[0]->currentText();
    m_hoja.QueModeloLee = cmbListados[1]->currentText();
    m_hoja.QueModeloGraba = cmbListados[2]->currentText();
    m_hoja.Cambiado = false;
    // A model that cannot be read leaves nothing to edit, so the window returns to choosing before
    // it has grown.
    if (!LeeModeloDocto(m_hoja)) {
        ReiniciaDisenoDocto();
        return;
    }
    setFixedSize(RectTwips(this, 0, 0, 9375, kPieHoja + DimeAltoBandaAzul()).size());
    // Saving under another model counts as a change from the start: read 01 and save 02 gives
    // true, 01 and 01 gives false.
    m_hoja.Cambiado = m_hoja.QueModeloLee != m_hoja.QueModeloGraba;
    // The first argument is true for a model other than 00 that is read and saved under the same
    // code: 01 with 01 passes, 00 with 00 and 01 with 02 do not.
    modoEdicion(
        m_hoja.QueModeloLee != QLatin1String("00") && m_hoja.QueModeloLee == m_hoja.QueModeloGraba, m_hoja.Cambiado);
    frameDeLaPicture->setVisible(true);
    muestraHoja();
    PictureHoja->setFocus();
}

void frmConfigDoctosAdo::ReiniciaDisenoDocto()
{
    reiniciaCon(QStringLiteral("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
}

// Builds the menu for element el as the sheet stands now, so that the entries that would change
// nothing are disabled. An index out of range or an invisible label gives a null pointer, before
// the previous menu is touched. The menu belongs to the window and lasts until the next valid
// call, which deletes it.
QMenu* frmConfigDoctosAdo::MenuDe(int el)
{
    if (el < 0 || el > HojaDocto::kCampos || !m_hoja.lblCam[el].visible)
        return nullptr;
    delete m_menu;
    m_menu = new QMenu(this);
    QMenu* m = m_menu;
    // hace tells whether it changed anything, and a true is what reports the change. It is copied
    // into the connection because it runs after this method has returned; the actions passed in
    // therefore capture el and k by value.
    const auto accion = [&](QMenu* menu, const QString& texto, auto&& hace, bool activa) {
        QAction* a = menu->addAction(texto);
        a->setEnabled(activa);
        connect(a, &QAction::triggered, this, [this, hace] {
            if (hace())
                HojaCambiada();
        });
        return a;
    };
    if (el == 0) {
        m->setObjectName(QStringLiteral("mnuTrozos"));
        // The present number of documents is the entry left disabled: a sheet with 2 offers 1, 3
        // and 4.
        const int n = m_hoja.Doctos();
        for (int k = 1; k <= 4; ++k)
            accion(m, k == 1 ? QStringLiteral("Hoja con &1 Documento") : QStringLiteral("Hoja con &%1 Documentos").arg(k),
                [this, k] { return CambiaDoctosHoja(m_hoja, k); }, k != n);
        return m;
    }
    // Remembered because aplicaEdicion gets the text alone and needs to know its field.
    ElementoEnMenu = el;
    m->setObjectName(QStringLiteral("mnuLabeles"));
    const EtiquetaHoja& e = m_hoja.lblCam[el];
    // The second character of the tag is S for a field that is printed, and the first is its
    // number of decimals: "2S" is printed with two. A tag too short to have the character counts
    // as not printed.
    const bool impresa = e.tag.mid(1, 1) == QLatin1String("S");
    // Shared by the hide and show entries, of which one is enabled at a time. It refuses while the
    // editor is visible.
    const auto toggle = [this, el] {
        if (txtMovil->isVisible())
            return false;
        CambiaImpresionDocto(m_hoja, el);
        return true;
    };
    accion(m, QStringLiteral("&Ocultar al Imprimir"), toggle, impresa);
    accion(m, QStringLiteral("&Enseñar al Imprimir"), toggle, !impresa);
    m->addSeparator();
    QAction* t = m->addAction(QStringLiteral("Cambiar &Texto"));
    // A field drawn with a border has no text to change, and a hidden one must be shown first.
    t->setEnabled(impresa && !e.borde);
    connect(t, &QAction::triggered, this, [this, el] { CambiarTextoDocto(el); });
    QAction* f = m->addAction(QStringLiteral("Cambiar &Fuente y/o Color"));
    f->setEnabled(impresa);
    connect(f, &QAction::triggered, this, [this, el] { CambiarFuenteDocto(el); });
    m->addSeparator();
    const bool izquierda = e.alineacion == Alineacion::Izquierda;
    // The comma discards what AlineaCampoDocto returns and yields true, so choosing this entry is
    // reported as a change.
    accion(m, QStringLiteral("Alinear a la &Izquierda"),
        [this, el] { return AlineaCampoDocto(m_hoja, el, Alineacion::Izquierda), true; }, impresa && !izquierda);
    QMenu* micro = m->addMenu(QStringLiteral("Micro&Ajuste"));
    micro->setEnabled(impresa);
    const QStringList textos = TextosMicroAjusteDocto(m_hoja, el);
    // Entries 1 to 10 are offered for both alignments, 11 to 20 for a left-aligned field and 21 to
    // 30 for the rest. TextosMicroAjusteDocto must give at least 30 texts, as at() does not accept
    // an index beyond the list.
    for (int i = 1; i <= 30; ++i)
        accion(micro, textos.at(i - 1), [this, el, i] { return MicroAjusteDocto(m_hoja, el, i); },
            i <= 10 || (izquierda ? i <= 20 : i > 20));
    accion(m, QStringLiteral("Alinear a la &Derecha"),
        [this, el] { return AlineaCampoDocto(m_hoja, el, Alineacion::Derecha), true; }, impresa && izquierda);
    m->addSeparator();
    // An empty tag gives a null character, equal to no digit, so a printed field is then offered
    // all five settings.
    const QChar dec = e.tag.isEmpty() ? QChar() : e.tag.at(0);
    for (int k = 0; k <= 4; ++k)
        accion(m, QStringLiteral("Imprimir &%1 Decimales").arg(k), [this, el, k] { return DecimalesDocto(m_hoja, el, k), true; },
            impresa && dec != QChar(u'0' + k));
    return m;
}

void frmConfigDoctosAdo::CambiarTextoDocto(int campo)
{
    if (campo < 1 || campo > HojaDocto::kCampos)
        return;
    ElementoEnMenu = campo;
    const EtiquetaHoja& e = m_hoja.lblCam[campo];
    // The editor opens over the field in its own letter and colour. The new text comes back later
    // through aplicaEdicion, which finds the field in ElementoEnMenu.
    abreEditor(QRect(e.left, e.top, e.width, e.height), e.toolTip, e.caption.left(kLargoTxLin), e.fuente, e.color);
}

void frmConfigDoctosAdo::CambiarFuenteDocto(int campo)
{
    if (campo < 1 || campo > HojaDocto::kCampos)
        return;
    // Letter and colour are copies for the dialog to change; if it is cancelled the field keeps
    // its own.
    FuenteTwips f = m_hoja.lblCam[campo].fuente;
    qint32 color = m_hoja.lblCam[campo].color;
    if (!pideFuente(f, color))
        return;
    AplicaFuenteDocto(m_hoja, campo, f, color);
    HojaCambiada();
}

void frmConfigDoctosAdo::aplicaEdicion(const QString& texto)
{
    AplicaTextoDocto(m_hoja, ElementoEnMenu, texto);
}

void frmConfigDoctosAdo::graba()
{
    // isEnabled() is also false when the frame around the combo is disabled, as on entering
    // editing, so the second argument is then true. When the save returns false the sheet stays
    // open with its edits.
    if (GrabaModeloDocto(m_hoja, !cmbListados[0]->isEnabled()))
        ReiniciaDisenoDocto();
}

void frmConfigDoctosAdo::anula()
{
    if (AnulaModeloDocto(m_hoja))
        ReiniciaDisenoDocto();
}

void frmConfigDoctosAdo::imprime()
{
    // The printer chosen becomes the program's printer. Cancel prints nothing and goes
    // back to choosing.
    QPrinter impresora(QPrinter::HighResolution);
    if (!pideImpresora(impresora)) {
        ReiniciaDisenoDocto();
        return;
    }
    LienzoTwips l(impresora);
    // An invalid printer ends the test but keeps the sheet in editing, unlike a cancelled dialog.
    if (!impresoraValida(l, impresora))
        return;
    // The sheet in memory is what gets printed, edits included, whether or not they have been
    // saved.
    ImprimePruebaDocto(m_hoja, l);
    if (!l.Termina())
        MuestraErrorProducido();
}

void frmConfigDoctosAdo::done(int r)
{
    // Stored before QDialog::done hides the window.
    GrabaPosicionForm(this);
    QueListado.clear();
    QDialog::done(r);
}

DialogosConfigDoctos PonDialogosConfigDoctos(DialogosConfigDoctos d)
{
    // The caller gets the set that was in place and can install it again when finished.
    return std::exchange(dialogos(), std::move(d));
}

void AbreConfigDoctos(const QString& documento)
{
    // The window lives on the stack and exec() blocks until it closes, so QueListado has to be set
    // in between. With no active window the parent is null.
    frmConfigDoctosAdo w(QApplication::activeWindow());
    w.QueListado = documento;
    w.exec();
}

void InstalaConfigDoctos()
{
    // The registered opener passes no document, so a window opened by this name starts with an
    // empty code.
    PonAbridorVentana(QStringLiteral("frmConfigDoctosAdo"), [] { AbreConfigDoctos(); });
}

} // namespace velmor
