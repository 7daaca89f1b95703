/*
 * Lets the user design one list model on screen: header and foot labels, special lines, the two
 * frontier lines and the column grid are dragged, resized, restyled and saved. HojaListaWidget
 * paints the window's m_hoja and names whatever lies under the mouse by one number (0 to 200
 * labels, 701 to 760 columns, 951 to 962 special lines, constants for grid and frontiers), and
 * MenuDe, CambiarTexto and CambiarFuente work from the same numbers. PreparaModoPantalla switches
 * between choosing ("P") and editing. Two outer scroll bars in twips place the sheet through
 * ponHoja. Saving first takes the focus from the grid, which settles its column widths.
 */
#include "layouts/frmConfigListaAdo.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/FunConfigDoctos.h"
#include "layouts/PintaLogoModelo.h"
#include "shell/DentroDePantalla.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/Colocacion.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <utility>

namespace velmor
{

// The sheet: the printer's page drawn from the designer's sheet state.
class HojaListaWidget : public HojaDisenoWidget
{
public:
    HojaListaWidget(HojaLista& h, frmConfigListaAdo* ventana, QWidget* padre)
        : HojaDisenoWidget(ventana, padre)
        , m_hoja(h)
    {
        // paintEvent covers the whole sheet in white itself, so no background is needed from Qt.
        setAutoFillBackground(false);
    }
    // The element under a sheet point; nothing (INT_MIN) for the bare sheet.
    int ElementoEn(QPoint twips) const
    {
        // The order of the tests settles overlaps. Special lines come first because they are
        // painted last, then the labels from 200 down for the same reason, then the frontiers, and
        // the grid where nothing else lies.
        for (int n = 1; n <= 12; ++n)
            if (PuntoEnEtiqueta(m_hoja.lblLinEsp[n], twips))
                return 950 + n;
        for (int i = 200; i >= 0; --i)
            if (PuntoEnEtiqueta(m_hoja.lblCam(i), twips))
                return i;
        // A line is too thin to hit exactly, so 45 twips either side count: a frontier at 3000
        // answers from 2955 to 3045.
        for (int f = 0; f < 2; ++f)
            if (qAbs(twips.y() - m_hoja.lblFrontera[f]) <= 45)
                return f == 0 ? kFronteraCabecera : kFronteraPie;
        const FlexHoja& g = m_hoja.Flex1;
        // Column 0 is left out here as in the other loops over the grid. A column includes its
        // left edge but not its right: with column 1 from 100 to 600, x = 600 already gives 702.
        // The strip beyond the last column gives kFlex.
        if (g.visible && QRect(g.left, g.top, g.width, g.alto).contains(twips)) {
            for (int c = 1; c < g.Cols(); ++c)
                if (twips.x() >= g.IzqColumna(c) && twips.x() < g.IzqColumna(c) + g.columnas.at(c).ancho)
                    return 700 + c;
            return kFlex;
        }
        return INT_MIN;
    }
    void ajusta() override { ajustaA(m_hoja.AnchoHoja, m_hoja.AltoHoja); }
    // The grid takes the focus (a press on it, the start of editing) and loses it: its
    // column widths brought into range, the column labels following it.
    void DaFocoFlex() { m_flexConFoco = true; }
    void QuitaFocoFlex()
    {
        // The exchange clears the flag and tells whether it was set, so the widths are settled
        // once for each time the grid had the focus. Outside editing the flag is cleared and
        // nothing else happens.
        if (!std::exchange(m_flexConFoco, false) || !m_ventana->editando())
            return;
        // A false means the widths were already in range, and the model is not marked as changed.
        if (NormalizaColumnas(m_hoja))
            m_ventana->HojaCambiada();
        update();
    }

protected:
    bool event(QEvent* e) override
    {
        // The tip depends on the element under the mouse, while Qt would show one text for the
        // whole widget. Returning true keeps Qt's own tip from following.
        if (e->type() != QEvent::ToolTip)
            return HojaDisenoWidget::event(e);
        const auto* ayuda = static_cast<QHelpEvent*>(e);
        const QString texto = puntaEn(ElementoEn(aTwips(ayuda->pos())));
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), texto, this);
        return true;
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        HojaDisenoWidget::focusOutEvent(e);
        // A menu or another window does not take the focus from the grid.
        if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
            QuitaFocoFlex();
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const double k = escala();
        // l works in twips and p in pixels, both on the same painter. This is why the lines and
        // boxes drawn with p multiply by k and the texts drawn with l do not.
        LienzoTwips l(&p, k);
        l.PonPapelPantalla(m_hoja.AnchoHoja, m_hoja.AltoHoja);
        RecnoLogo() = m_hoja.RecnoLogo;
        PintaLogoModelo(l, 0);
        l.PonColor(0);
        PintaHojaLista(m_hoja, l, QStringLiteral("V"));
        const auto caja = [&](int x, int y, int w, int h) {
            return QRectF(x * k, y * k, w * k, h * k);
        };
        // The frontier lines.
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        for (int top : m_hoja.lblFrontera)
            p.drawLine(QPointF(0, top * k), QPointF(m_hoja.AnchoHoja * k, top * k));
        // The grid's title band.
        const FlexHoja& g = m_hoja.Flex1;
        // The band is filled over what the sheet has painted so far; labels and special lines come
        // later and stay visible on top of it.
        if (g.visible) {
            p.setPen(Qt::gray);
            p.fillRect(caja(g.left, g.top, g.width, g.alto), QColor(230, 230, 230));
            p.drawRect(caja(g.left, g.top, g.width, g.alto));
            for (int c = 1; c < g.Cols(); ++c) {
                const ColumnaHoja& col = g.columnas.at(c);
                // Each column is dressed up as a label, so ImprimeLabelLista draws its title with
                // the column's own letter, colour and alignment. The label is a temporary and the
                // sheet does not keep it.
                EtiquetaHoja e;
                e.top = g.top;
                e.left = g.IzqColumna(c);
                e.width = col.ancho;
                e.fuente = col.fuente;
                e.color = col.color;
                e.alineacion = col.alineacion;
                e.caption = col.titulo;
                p.setPen(Qt::gray);
                p.drawLine(QPointF((e.left + e.width) * k, g.top * k), QPointF((e.left + e.width) * k, (g.top + g.alto) * k));
                ImprimeLabelLista(l, e);
            }
        }
        const auto etiqueta = [&](const EtiquetaHoja& e) {
            if (!e.visible)
                return;
            // For labels 0 to 200 MenuDe takes opaca to mean not printed, so the pale yellow marks
            // those that will be missing on paper.
            if (e.opaca)
                p.fillRect(caja(e.left, e.top, e.width, e.height), QColor(255, 255, 192));
            if (e.borde) {
                p.setPen(Qt::black);
                p.drawRect(caja(e.left, e.top, e.width, e.height));
            }
            l.PonFuente(e.fuente);
            l.PonColor(e.color);
            int x = e.left;
            // With left 1000, width 600 and a text 200 wide, the text starts at 1400 when aligned
            // right, at 1200 when centred and at 1000 otherwise.
            const int ancho = l.AnchoTexto(e.caption);
            if (e.alineacion == Alineacion::Derecha)
                x += e.width - ancho;
            else if (e.alineacion == Alineacion::Centro)
                x += (e.width - ancho) / 2;
            l.Texto(x, e.top, e.caption);
        };
        // This order, labels upwards and then special lines, is the reverse of the search in
        // ElementoEn. Change one and the other must follow, or the mouse picks what is hidden
        // underneath.
        for (int i = 0; i <= 200; ++i)
            etiqueta(m_hoja.lblCam(i));
        for (int i = 1; i <= 12; ++i)
            etiqueta(m_hoja.lblLinEsp[i]);
    }

    void mousePressEvent(QMouseEvent* ev) override
    {
        // An open editor keeps its element in place: the sheet ignores presses until it closes.
        if (editorAbierto())
            return;
        const QPoint t = aTwips(ev->position().toPoint());
        const int el = ElementoEn(t);
        // A press on the grid gives it the focus and one on the bare sheet takes it away; a label
        // or a frontier leaves it as it was. The help text is set for columns, which have a label
        // of their own.
        if (el == kFlex || (el >= 701 && el <= 760)) {
            DaFocoFlex();
            if (el != kFlex)
                m_ventana->lblNormas->setText(m_hoja.lblCam(el).toolTip);
        } else if (el == INT_MIN)
            QuitaFocoFlex();
        // The focus has been dealt with by now, so it changes even when the press ends here in a
        // menu.
        if (el == INT_MIN || menuDePulsacion(ev, el))
            return;
        if (ev->button() != Qt::LeftButton)
            return;
        // A column's right border resizes the column.
        const FlexHoja& g = m_hoja.Flex1;
        // Zero stands for no border, which is free because the columns count from 1.
        m_borde = 0;
        // A border is caught within 30 twips. The search does not stop at the first match: if
        // column 3 has been narrowed to nothing, its border lies on that of column 2, and taking
        // the later one lets it be widened again.
        if (el == kFlex || (el >= 701 && el <= 760))
            for (int c = 1; c < g.Cols(); ++c)
                if (qAbs(t.x() - (g.IzqColumna(c) + g.columnas.at(c).ancho)) <= 30)
                    m_borde = c;
        if (m_borde > 0)
            return;
        // A press inside a column drags the whole grid, since columns are not moved one by one.
        m_arrastre = el >= 701 && el <= 760 ? kFlex : el;
        QPoint origen;
        // A frontier runs the full width of the sheet, so its origin has x = 0 and its height is
        // what counts.
        if (m_arrastre == kFronteraCabecera || m_arrastre == kFronteraPie)
            origen = QPoint(0, m_hoja.lblFrontera[m_arrastre == kFronteraCabecera ? 0 : 1]);
        else if (m_arrastre == kFlex)
            origen = QPoint(m_hoja.Flex1.left, m_hoja.Flex1.top);
        else if (m_arrastre > 950)
            origen = QPoint(m_hoja.lblLinEsp[m_arrastre - 950].left, m_hoja.lblLinEsp[m_arrastre - 950].top);
        else
            origen = QPoint(m_hoja.lblCam(m_arrastre).left, m_hoja.lblCam(m_arrastre).top);
        // The distance from the element's corner to the mouse, taken off again at the release so
        // that the element does not jump to the pointer.
        m_agarre = t - origen;
        m_arrastrando = true;
        // The grid dragged is as wide as its columns.
        if (m_arrastre == kFlex) {
            // The grid normally reaches almost to the sheet's right edge, which would leave it no
            // room to move sideways. The release checks the real width and then stretches it
            // again.
            FlexHoja& g = m_hoja.Flex1;
            g.width = 0;
            for (int c = 1; c < g.Cols(); ++c)
                g.width += g.columnas.at(c).ancho;
        }
    }
    // Over a label or a special line its help text; over the bare sheet the open editor
    // takes the focus back, or the sheet's help text shows; over the frontier lines and
    // the grid nothing changes.
    void mouseMoveEvent(QMouseEvent* ev) override
    {
        const int el = ElementoEn(aTwips(ev->position().toPoint()));
        // Grid and frontiers are left out on purpose, so the column help set by a press stays
        // while the mouse moves over the grid.
        if ((el >= 0 && el <= 200) || (el >= 951 && el <= 962))
            m_ventana->lblNormas->setText(puntaEn(el));
        else if (el == INT_MIN && !editorAbierto())
            m_ventana->lblNormas->setText(m_hoja.ToolTipHoja);
    }
    void mouseReleaseEvent(QMouseEvent* ev) override
    {
        // A border drag and an element drag exclude each other: the press returns before setting
        // m_arrastrando when it has caught a border.
        if (m_borde > 0 && ev->button() == Qt::LeftButton) {
            const int c = m_borde;
            m_borde = 0;
            const QPoint t = aTwips(ev->position().toPoint());
            // The new width runs from the column's left edge to the mouse: a column starting at
            // 1500 and released at 2100 becomes 600 wide. The range is not checked here but in
            // NormalizaColumnas, when the grid gives up the focus.
            m_hoja.Flex1.columnas[c].ancho = t.x() - m_hoja.Flex1.IzqColumna(c);
            update();
            return;
        }
        if (!m_arrastrando || ev->button() != Qt::LeftButton)
            return;
        m_arrastrando = false;
        // The grid, dropped anywhere, reaches again to 100 twips from the sheet's right edge.
        const auto estira = qScopeGuard([this] {
            // Runs on whichever return is taken below, refused drops included, because the press
            // has narrowed the grid. It can only widen: on a sheet of 11900 with the grid at 400
            // the width becomes 11400.
            FlexHoja& g = m_hoja.Flex1;
            if (m_arrastre == kFlex && m_hoja.AnchoHoja - g.left - 100 > g.width)
                g.width = m_hoja.AnchoHoja - g.left - 100;
        });
        const QPoint t = aTwips(ev->position().toPoint());
        const QPoint nuevo = t - m_agarre;
        int destino = ElementoEn(t);
        // For a drop the columns are the grid, so that releasing over one of them is recognised as
        // the grid on itself.
        if (destino >= 701 && destino <= 760)
            destino = kFlex;
        // A label dropped on another label is not refused below; MueveElemento learns of it
        // through this flag.
        bool sobre = destino != INT_MIN;
        // A frontier or the grid moves only on the bare sheet; a special line only on itself.
        if (sobre && (m_arrastre < 0 || (m_arrastre > 950 && destino != m_arrastre) || (m_arrastre <= 950 && destino > 950)
                         || destino < 0)) {
            // Of the drops refused above one is let through: the grid released over itself, which
            // is what a short move gives, as the mouse is still on it.
            if (!(m_arrastre == kFlex && destino == kFlex))
                return;
            // The grid dropped on itself moves sideways only, 15 twips beyond the mouse.
            if (m_hoja.AnchoHoja - 25 > nuevo.x() + m_hoja.Flex1.width && nuevo.x() > 25) {
                // The position must leave more than 25 twips free at either side, or the grid
                // stays where it was. On a sheet of 11900 with columns adding up to 9000,
                // positions from 26 to 2874 are taken.
                m_hoja.Flex1.left = nuevo.x() + 15;
                m_ventana->HojaCambiada();
            }
            update();
            return;
        }
        if (MueveElemento(m_hoja, m_arrastre, nuevo.x(), nuevo.y(), sobre))
            m_ventana->HojaCambiada();
        // Drawn again whether or not MueveElemento accepted the move, because the grid's width may
        // have changed since the press.
        update();
    }

private:
    // The tip of an element: its own, the frontier lines' and the grid's, the sheet's.
    QString puntaEn(int el) const
    {
        // Special lines are numbered from 951 but kept from index 1, hence the 950 taken off: 953
        // is lblLinEsp[3].
        if (el >= 951 && el <= 962)
            return m_hoja.lblLinEsp[el - 950].toolTip;
        if (el >= 0 && el <= 200)
            return m_hoja.lblCam(el).toolTip;
        if (el == kFronteraCabecera)
            return QStringLiteral("Linea de Separaciçon entre Cabecera y Cuerpo");
        if (el == kFronteraPie)
            return QStringLiteral("Linea de Separaciçon entre Cuerpo y Pie");
        if (el == kFlex || (el >= 701 && el <= 760))
            return QStringLiteral("Datos del Cuerpo del Listado");
        return m_hoja.ToolTipHoja;
    }

    HojaLista& m_hoja;
    // Not Qt's focus, which belongs to the whole sheet: the grid is just painted, so a flag stands
    // for its focus.
    bool m_flexConFoco = false;
    // The number of the element being dragged. The guard in mouseReleaseEvent still reads it after
    // m_arrastrando has been cleared.
    int m_arrastre = 0;
    int m_borde = 0; // the column whose border is dragged
    QPoint m_agarre;
    bool m_arrastrando = false;
};

namespace
{

DialogosConfigLista& dialogos()
{
    // Kept apart from the document designer's set, since both functions are local to their own
    // source file.
    static DialogosConfigLista d;
    return d;
}

} // namespace


namespace
{
// Runs its task after every move or resize of the widget it watches.
class AlMoverse : public QObject
{
public:
    AlMoverse(QObject* padre, std::function<void()> tarea)
        : QObject(padre)
        , m_tarea(std::move(tarea))
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt sends these events once the new geometry is in force, so the task sees the widget's
        // new place.
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize)
            m_tarea();
        // False lets the event go on to the watched widget.
        return false;
    }

private:
    std::function<void()> m_tarea;
};

// The client area as designed: the smallest editing size.
constexpr int kAnchoMinimo = 9990;
// Twips, like the width: at 15 to the pixel the two make 666 by 430 pixels.
constexpr int kAltoMinimo = 6450;
} // namespace

// The order of the steps matters. The widgets get their fixed places first, then the sheet its
// size from the printer and the window its least size; colocaBanda derives the viewport from that,
// and the scroll ranges derive from the viewport. Signals are connected after the values they
// watch have been set, and the window is put into choosing at the very end.
frmConfigListaAdo::frmConfigListaAdo(QWidget* padre)
    : DisenadorModelo(padre, dialogos())
{
    setObjectName(QStringLiteral("frmConfigListaAdo"));
    setWindowTitle(QStringLiteral("Modificación, Anulación, Duplicación y/o Prueba de algunos Listados de la Aplicación"));
    const auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    frameCombos = new QFrame(this);
    frameCombos->setObjectName(QStringLiteral("frameCombos"));
    frameCombos->setGeometry(r(60, 0, 5100, 900));
    const char* rotulos[3] = { "Listado", "Leer Modelo", "Grabar Modelo" };
    const char* ayudas[3] = { "Seleccionar el Tipo de Listado a Leer, Modificar, Anular, Duplicar y/o Listar.",
        "Seleccionar Modelo del Listado que se desee Anular, Modificar, Listar y/o Duplicar",
        "Seleccionar Modelo del Listado a Modificar, Grabar y/o Duplicar" };
    const double x[3] = { 60, 2220, 3660 };
    const double w[3] = { 2040, 1350, 1350 };
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), frameCombos);
        l->setGeometry(r(x[i], 120, 1400, 240));
        cmbListados[i] = new QComboBox(frameCombos);
        cmbListados[i]->setObjectName(QStringLiteral("cmbListados%1").arg(i));
        cmbListados[i]->setToolTip(QString::fromUtf8(ayudas[i]));
        cmbListados[i]->setGeometry(r(x[i], 400, w[i], 330));
    }
    conectaCombos();

    // The three frames of the band fit the designed width, 9990 twips.
    frameBotones = new QFrame(this);
    QFrame* botones = frameBotones;
    botones->setObjectName(QStringLiteral("frameBotones"));
    botones->setGeometry(r(5205, 0, 2970, 900));
    cmdNew = boton(botones, "cmdNew", QStringLiteral("&Nuevo"),
        QStringLiteral("Nuevo diseño de listado parytiendo de otro anterior"), r(0, 150, 780, 330));
    cmdMod = boton(botones, "cmdMod", QStringLiteral("&Modifica"), QStringLiteral("Modifica Listado Existente"),
        r(810, 150, 780, 330));
    cmdGraba = boton(botones, "cmdGraba", QStringLiteral("&Graba"),
        QStringLiteral("Graba los datos y/o Modificaciones del Listado"), r(1620, 150, 780, 330));
    cmdAnula = boton(botones, "cmdAnula", QStringLiteral("&Anula"), QStringLiteral("Anula el Modelo Seleccionado"),
        r(0, 510, 780, 330));
    cmdUndo = boton(botones, "cmdUndo", QStringLiteral("&Deshace"),
        QStringLiteral("Anula Modificaciones y/o Digitaciones Realizadas en el listado"), r(810, 510, 780, 330));
    cmdRayas = boton(botones, "cmdRayas", QStringLiteral("Poner Rayas"), QString(), r(1620, 510, 1350, 330));

    frameSalir = new QFrame(this);
    QFrame* salir = frameSalir;
    salir->setObjectName(QStringLiteral("frameSalir"));
    // The exit frame starts at 8220 twips, 45 past the end of the button frame at 8175, and leaves
    // a margin of 150 on its right.
    salir->setGeometry(r(kAnchoMinimo - 1620 - 150, 0, 1620, 900));
    cmdImprime = boton(salir, "cmdImprime", QStringLiteral("&Prueba"),
        QStringLiteral("Prueba de impresión (DOS HOJAS para ver salto de página)"), r(0, 150, 780, 330));
    cmdSalir = boton(salir, "cmdSalir", QStringLiteral("&Salir"), QStringLiteral("Finaliza la Ejecucion del Programa Actual"),
        r(810, 150, 780, 330));

    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setGeometry(r(60, 930, kAnchoMinimo - 60 - 150, 240));

    sstHojas = new QTabWidget(this);
    sstHojas->setObjectName(QStringLiteral("sstHojas"));
    // The pages stay empty. The viewport is a child of the tab widget itself, so both tabs show
    // the same sheet and pestana changes what is on it.
    sstHojas->addTab(new QWidget, QStringLiteral("Hoja Unica o Inicial"));
    sstHojas->addTab(new QWidget, QStringLiteral("Hoja Intermedia o Final"));
    sstHojas->move(r(60, 1200, 0, 0).topLeft());
    scbVer = new QScrollBar(Qt::Vertical, this);
    scbVer->setObjectName(QStringLiteral("scbVer"));
    // The thickness comes from the style and the length is 0 for now; colocaBanda gives it.
    scbVer->setGeometry(QRect(r(0, 1200, 0, 0).topLeft(), QSize(scbVer->sizeHint().width(), 0)));
    scbHor = new QScrollBar(Qt::Horizontal, this);
    scbHor->setObjectName(QStringLiteral("scbHor"));
    scbHor->setGeometry(QRect(r(60, 0, 0, 0).topLeft(), QSize(0, scbHor->sizeHint().height())));
    // The viewport inside the tab area; its own bars are the two above.
    frameDeLaPicture = new QScrollArea(sstHojas);
    frameDeLaPicture->setObjectName(QStringLiteral("frameDeLaPicture"));
    frameDeLaPicture->move(r(50, 350, 0, 0).topLeft());
    // The viewport's own bars are hidden but still work: a wheel turn moves them, and the
    // connections further down copy the move to the outer bars.
    frameDeLaPicture->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frameDeLaPicture->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PictureHoja = new HojaListaWidget(m_hoja, this, frameDeLaPicture);
    creaEditor(PictureHoja, false);
    PictureHoja->setObjectName(QStringLiteral("PictureHoja"));
    frameDeLaPicture->setWidget(PictureHoja);
    frameDeLaPicture->setBackgroundRole(QPalette::Dark);

    // The sheet is one page of the program's printer.
    PaginaDeImpresora(m_hoja.AnchoHoja, m_hoja.AltoHoja);
    PictureHoja->ajusta();
    // The bars' ranges follow the viewport as designed and stay when the window is
    // resized.
    m_minimo = RectTwips(this, 0, 0, kAnchoMinimo, kAltoMinimo).size();
    resize(m_minimo);
    // Called outright because resizeEvent leaves the band alone while choosing.
    colocaBanda();
    const auto rango = [](QScrollBar* b, int hoja, int vista) {
        // The sheet can be scrolled 300 twips past each end: a sheet of 11900 in a view of 9000
        // goes from -300 to 3200. When the view exceeds the sheet by 600 or more both ends are
        // -300 and the bar stands still. The clamp also keeps the lower end from passing the upper
        // one.
        b->setRange(-300, std::clamp(hoja + 300 - vista, -300, 32767));
        b->setSingleStep(240);
        // A page is one view, and at least one single step even if the viewport has no size.
        b->setPageStep(std::max(vista, 240));
    };
    rango(scbHor, m_hoja.AnchoHoja, Twips(this, frameDeLaPicture->width()));
    rango(scbVer, m_hoja.AltoHoja, Twips(this, frameDeLaPicture->height()));
    for (QScrollBar* b : { scbHor, scbVer }) {
        // Set before connecting, so ponHoja does not run for the starting value.
        b->setValue(-300);
        connect(b, &QScrollBar::valueChanged, this, &frmConfigListaAdo::ponHoja);
    }
    // A move of the viewport's own (ensuring a place is seen, the wheel) shows in the bars.
    for (const auto& par : { std::pair { frameDeLaPicture->horizontalScrollBar(), scbHor },
             std::pair { frameDeLaPicture->verticalScrollBar(), scbVer } })
        connect(par.first, &QScrollBar::valueChanged, this, [this, barra = par.second](int v) {
            // Blocked because the new value would run ponHoja through valueChanged; the call below
            // does it once.
            const QSignalBlocker bloqueo(barra);
            // The viewport's bar counts pixels and the outer one twips.
            barra->setValue(Twips(this, v));
            ponHoja();
        });
    // The viewport puts its sheet back at its own bars' place when either changes size.
    PictureHoja->installEventFilter(new AlMoverse(PictureHoja, [this] { ponHoja(); }));

    conectaBotones();
    connect(cmdRayas, &QPushButton::clicked, this, &frmConfigListaAdo::rayas);
    // Connected after both tabs were added: the first addTab emits currentChanged, which would
    // have run pestana on a sheet that has not been read.
    connect(sstHojas, &QTabWidget::currentChanged, this, &frmConfigListaAdo::pestana);

    for (QComboBox* c : cmbListados)
        c->setCurrentIndex(-1);
    // The editing size until primeraActivacion has placed the window.
    m_edicion = m_minimo;
    PreparaModoPantalla(QStringLiteral("P"));
}

void frmConfigListaAdo::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Choosing: the band keeps its places.
    if (!m_editando)
        return;
    // Kept for the next sheet opened and for done(). The return above stops the small size of the
    // choosing band from getting in here.
    m_edicion = size();
    colocaBanda();
}

void frmConfigListaAdo::colocaBanda()
{
    // The button frame in the middle of the band's free space, the exit frame at the
    // right edge, the help line across.
    const int w = width();
    const int margen = TwipsAPixeles(this, 150);
    // right() is the last pixel inside a rectangle, hence the extra 1. In a window of 666 pixels,
    // with the combos ending at 344, frames of 198 and 108 and a margin of 10, 6 are free; half of
    // them puts the buttons at 347.
    const int libre = w - frameCombos->geometry().right() - 1 - frameBotones->width() - frameSalir->width() - margen;
    frameBotones->move(frameCombos->geometry().right() + 1 + libre / 2, frameBotones->y());
    frameSalir->move(w - frameSalir->width() - margen, frameSalir->y());
    lblNormas->resize(w - lblNormas->x() - margen, lblNormas->height());
    // The bars at the right and lower edges, the tabs up to them, the viewport inside.
    const auto tw = [this](int t, bool v = false) { return TwipsAPixeles(this, t, v); };
    // The bar's height is what is left after the horizontal bar, the title band and 250 twips.
    // max() keeps a small window from giving a negative size.
    scbVer->setGeometry(w - scbVer->width() - margen, scbVer->y(), scbVer->width(),
        std::max(height() - scbVer->y() - scbHor->height() - tw(DimeAltoBandaAzul(), true) - tw(250, true), 0));
    // Hangs from the lower end of the vertical bar, which therefore has to be placed first.
    scbHor->setGeometry(scbHor->x(), scbVer->geometry().bottom() + 1,
        std::max(w - scbHor->x() - margen - scbVer->width(), 0), scbHor->height());
    // The tabs are measured from the two bars and the viewport from the tabs, so these lines must
    // stay in this order.
    sstHojas->resize(std::max(scbVer->x() - tw(75), 0), std::max(scbHor->y() - sstHojas->y() - tw(75, true), 0));
    // The viewport sits at (50, 350) inside the tabs: 100 off the width leaves 50 at either side,
    // and 400 off the height leaves 50 below.
    frameDeLaPicture->resize(std::max(sstHojas->width() - tw(100), 0), std::max(sstHojas->height() - tw(400, true), 0));
    // Keeps the viewport above the empty tab page, its sibling, which would otherwise cover it.
    frameDeLaPicture->raise();
    ponHoja();
}

// The one place where the sheet is positioned: the outer bars rule, and both the viewport's own
// bars and the sheet follow them. It is called by the bars, by colocaBanda and by the filter on
// the sheet.
void frmConfigListaAdo::ponHoja()
{
    if (!scbHor)
        return;
    // A bar further along moves the sheet the other way: at 15 twips to the pixel, 600 puts it at
    // -40. The starting value of -300 puts it at 20, which shows the margin.
    const QPoint lugar(-TwipsAPixeles(this, scbHor->value()), -TwipsAPixeles(this, scbVer->value(), true));
    for (auto [propia, v] : { std::pair { frameDeLaPicture->horizontalScrollBar(), -lugar.x() },
             std::pair { frameDeLaPicture->verticalScrollBar(), -lugar.y() } }) {
        // Blocked so that the change does not come back here through the connection that mirrors
        // this bar.
        const QSignalBlocker bloqueo(propia);
        // The viewport's bars cannot express the margin before the sheet, so they stop at 0 and
        // the move below does the rest.
        propia->setValue(std::max(v, 0));
    }
    // A move wakes the filter on the sheet, which calls this method again; the comparison is what
    // ends that circle.
    if (PictureHoja->pos() != lugar)
        PictureHoja->move(lugar);
}

// The stored size is the editing size, whatever the state at closing.
void frmConfigListaAdo::done(int r)
{
    // A minimized or maximized window stores nothing, as its size is not one chosen for editing.
    if (!isMinimized() && !isMaximized()) {
        // While choosing the window has a fixed size, which would hold resize() back, so the
        // limits come off first.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(m_edicion);
        GrabaPosicionYTamanoForm(this);
    }
    QueListado.clear();
    QDialog::done(r);
}

frmConfigListaAdo::~frmConfigListaAdo() = default;

void frmConfigListaAdo::primeraActivacion()
{
    // The constructor left the window at the band's fixed size. The limits are lifted so that it
    // can be placed at its editing size; PreparaModoPantalla then shrinks it again.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(m_minimo);
    // The sheet has its own scroll bars, and the window its own least size.
    SinDesplazamiento(this);
    ColocaFormularioConTamano(this, 1);
    // Each side is brought up to the minimum by itself: 600 by 500 with a minimum of 666 by 430
    // becomes 666 by 500.
    m_edicion = size().expandedTo(m_minimo);
    PreparaModoPantalla(QStringLiteral("P"));
    const Base& b = Estado().BaseListaTbq;
    QStringList listados;
    if (auto q = Consulta(b,
            QStringLiteral("SELECT DISTINCT QueListado FROM ") + b.tabla(QStringLiteral("DEFINELISTA2"))
                + QStringLiteral(" WHERE ZonaCampo = ? AND Cola = 0 ORDER BY QueListado"),
            { QStringLiteral("F") })) {
        while (q->next())
            listados << q->value(0).toString();
    } else
        MuestraErrorProducido();
    // MatchFixedString without the case flag ignores case. A negative result means no listing to
    // work on, and the models are not read.
    if (colocaListados(listados, QStringLiteral("No existe ningun listado"),
            QStringLiteral("Indicar Listado para Anular, Ver, Modificar, Duplicar o Imprimir"), Qt::MatchFixedString)
        < 0)
        return;
    // The models must be in the combos before the buttons are enabled, since the last call goes by
    // what has been chosen.
    llenaModelos();
    cmbListados[1]->setFocus();
    HabilitaBotonesLista();
}

bool frmConfigListaAdo::llenaModelos()
{
    // Read from the database whenever the lambda runs, so a model just saved or deleted shows. A
    // failed query shows its error and gives an empty list.
    return llenaModelosCon([this] {
        const Base& b = Estado().BaseListaTbq;
        QStringList modelos;
        if (auto q = Consulta(b,
                QStringLiteral("SELECT DISTINCT QueModelo FROM ") + b.tabla(QStringLiteral("DEFINELISTA2"))
                    + QStringLiteral(" WHERE QueListado = ? AND Cola = 0 ORDER BY QueModelo"),
                { cmbListados[0]->currentText() })) {
            while (q->next())
                modelos << q->value(0).toString();
        } else
            MuestraErrorProducido();
        return modelos;
    });
}

// The listings that have a base model.
bool frmConfigListaAdo::llenaListados()
{
    return llenaListadosCon(
        [] {
            const Base& b = Estado().BaseListaTbq;
            QStringList listados;
            if (auto q = Consulta(b,
                    QStringLiteral("SELECT QueListado FROM ") + b.tabla(QStringLiteral("DEFINELISTA2"))
                        + QStringLiteral(" WHERE QueModelo = ? AND ZonaCampo = ? AND Cola = 0 ORDER BY QueListado"),
                    { QStringLiteral("00"), QStringLiteral("F") })) {
                while (q->next())
                    listados << q->value(0).toString();
            } else
                MuestraErrorProducido();
            return listados;
        },
        QStringLiteral("Indicar Listado para Anular, Ver, Modificar, Duplicar o Imprimir"));
}

void frmConfigListaAdo::HabilitaBotonesLista() { habilitaBotones(); }

// Either case of "P" reduces the window to the band; any other mode reads the chosen model and
// opens the sheet. The window grows after a successful load, so a failed one goes back to choosing
// without a glimpse of an empty sheet.
void frmConfigListaAdo::PreparaModoPantalla(const QString& modo)
{
    if (modo.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
        modoEleccion();
        cmdRayas->setVisible(false);
        sstHojas->setVisible(false);
        scbHor->setVisible(false);
        scbVer->setVisible(false);
        // The band alone: as wide as the exit frame's right edge and 200 twips, as high
        // as the top of the sheet tabs and the title band.
        setFixedSize(frameSalir->geometry().right() + 1 + TwipsAPixeles(this, 200),
            sstHojas->y() + TwipsAPixeles(this, DimeAltoBandaAzul(), true));
        return;
    }
    for (QPushButton* b : { cmdMod, cmdNew, cmdGraba })
        b->setEnabled(false);
    // The choice is locked before it is copied, as the sheet stays tied to these three texts until
    // the reset.
    frameCombos->setEnabled(false);
    m_hoja.QueListado = cmbListados[0]->currentText();
    m_hoja.ModeloLeer = cmbListados[1]->currentText();
    m_hoja.ModeloGrabar = cmbListados[2]->currentText();
    // The tab in view is put into the sheet ahead of the load, so that both agree on the page.
    m_hoja.Tab = sstHojas->currentIndex();
    m_hoja.Cambiado = false;
    if (!CargaListadoEnHoja(m_hoja)) {
        ReiniciaDisenoLista();
        return;
    }
    // Lifts the band's fixed size; until then resize() could not reach the editing size.
    setMinimumSize(m_minimo);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(m_edicion);
    // Set after the load: a sheet read from 01 to be saved as 02 begins as changed, because 02
    // does not yet hold it.
    m_hoja.Cambiado = m_hoja.ModeloGrabar != m_hoja.ModeloLeer;
    modoEdicion(m_hoja.ModeloLeer != QLatin1String("00") && m_hoja.ModeloLeer == m_hoja.ModeloGrabar, m_hoja.Cambiado);
    // Needed here because a resize that arrives before editing has begun does not place the band.
    colocaBanda();
    // The page from its start.
    scbHor->setValue(scbHor->minimum());
    scbVer->setValue(scbVer->minimum());
    sstHojas->setVisible(true);
    scbHor->setVisible(true);
    scbVer->setVisible(true);
    // Whether the sheet shows is decided by the loaded state, not by the mode.
    frameDeLaPicture->setVisible(m_hoja.HojaVisible);
    cmdRayas->setVisible(true);
    cmdRayas->setText(m_hoja.CaptionRayas);
    muestraHoja();
    PictureHoja->setFocus();
    // The grid starts with the focus, so graba has its columns brought into range even if the user
    // never pressed on it.
    PictureHoja->DaFocoFlex();
}

void frmConfigListaAdo::ReiniciaDisenoLista()
{
    reiniciaCon(QStringLiteral("Indicar Listado para Anular, Ver, Modificar, Duplicar o Imprimir"));
}

// Builds the menu for one element number, in three branches: grid columns, special lines, labels.
// Each call deletes the previous menu, so a pointer from an earlier call must not be kept. Numbers
// with no menu return a null pointer.
QMenu* frmConfigListaAdo::MenuDe(int el)
{
    delete m_menu;
    m_menu = new QMenu(this);
    QMenu* m = m_menu;
    // Whatever hace returns is ignored and every choice is reported as a change. It is copied into
    // the connection, as it runs after this method has ended.
    const auto accion = [&](QMenu* menu, const QString& texto, auto&& hace, bool activa = true) {
        QAction* a = menu->addAction(texto);
        a->setEnabled(activa);
        connect(a, &QAction::triggered, this, [this, hace] {
            hace();
            HojaCambiada();
        });
        return a;
    };
    if (el >= 701 && el <= 760) {
        m->setObjectName(QStringLiteral("mnuFlex"));
        const int c = el - 700;
        // The numbers allow 60 columns but the grid may have fewer. Cols() includes column 0, so
        // the last one is Cols() - 1.
        if (c >= m_hoja.Flex1.Cols())
            return nullptr;
        // A column keeps its title in the grid and its settings in this label. The caption's first
        // character is S or N for summing and its second <, ^ or > for the alignment: "S>" is
        // summed and aligned right. The tag begins with the number of decimals.
        const EtiquetaHoja& e = m_hoja.lblCam(el);
        QAction* t = m->addAction(QStringLiteral("Cambiar &Titulo de la Columna ") + m_hoja.Flex1.columnas.at(c).titulo.toUpper());
        connect(t, &QAction::triggered, this, [this, el] { CambiarTexto(QStringLiteral("CabDeFlex"), el); });
        QAction* f = m->addAction(QStringLiteral("Cambiar &Fuente y/o Color del Titulo de la Columna"));
        connect(f, &QAction::triggered, this, [this, el] { CambiarFuente(QStringLiteral("CabDeFlex"), el); });
        m->addSeparator();
        QMenu* micro = m->addMenu(QStringLiteral("Micro&Ajuste Ancho Columnas"));
        const QStringList textos = TextosMicroFlex(m_hoja, c);
        // The middle entry, 7, is shown but cannot be chosen; the six before it and the six after
        // it can.
        for (int i = 1; i <= 13; ++i)
            accion(micro, textos.at(i - 1), [this, c, i] { MicroFlex(m_hoja, c, i); }, i != 7);
        m->addSeparator();
        // A caption too short to have the character gives a null one, which matches none of the
        // three, so all of them are offered.
        const QChar al = e.caption.size() > 1 ? e.caption.at(1) : QChar();
        accion(m, QStringLiteral("Alinear a la &Izquierda"), [this, c] { AlineaColumna(m_hoja, c, u'<'); }, al != u'<');
        accion(m, QStringLiteral("Alinear al &Centro"), [this, c] { AlineaColumna(m_hoja, c, u'^'); }, al != u'^');
        accion(m, QStringLiteral("Alinear a la &Derecha"), [this, c] { AlineaColumna(m_hoja, c, u'>'); }, al != u'>');
        m->addSeparator();
        const QChar su = e.caption.isEmpty() ? QChar() : e.caption.at(0);
        accion(m, QStringLiteral("&Realizar Suma en Totales y/o Rupturas"),
            [this, el] {
                EtiquetaHoja& x = m_hoja.lblCam(el);
                // Replaces the first character and keeps the alignment behind it: "N>" becomes
                // "S>".
                x.caption = QStringLiteral("S") + x.caption.mid(1);
                m_hoja.Cambiado = true;
            },
            su != u'S');
        accion(m, QStringLiteral("&No realizar Sumas ni en Totales ni en Rupturas"),
            [this, c] { CambiaSumaColumna(m_hoja, c); }, su != u'N');
        m->addSeparator();
        // The present number of decimals is the disabled entry; with an empty tag all five are
        // open.
        const QChar dec = e.tag.isEmpty() ? QChar() : e.tag.at(0);
        for (int k = 0; k <= 4; ++k)
            accion(m, QStringLiteral("Imprimir &%1 Decimales").arg(k), [this, c, k] { DecimalesColumna(m_hoja, c, k); },
                dec != QChar(u'0' + k));
        return m;
    }
    if (el >= 951 && el <= 962) {
        m->setObjectName(QStringLiteral("mnuLinEsp"));
        const EtiquetaHoja& e = m_hoja.lblLinEsp[el - 950];
        // A special line counts as printed when the third or the fourth character of its tag is S:
        // one of them is enough, and it is hidden when neither is.
        const bool impresa = e.tag.mid(2, 1) == QLatin1String("S") || e.tag.mid(3, 1) == QLatin1String("S");
        // Both entries make the same call, which switches the state; the one that fits the present
        // state is enabled.
        accion(m, QStringLiteral("&Ocultar al Imprimir"), [this, el] { CambiaImpresion(m_hoja, el); }, impresa);
        accion(m, QStringLiteral("&Enseñar al Imprimir"), [this, el] { CambiaImpresion(m_hoja, el); }, !impresa);
        m->addSeparator();
        QAction* t = m->addAction(QStringLiteral("Cambiar &Texto"));
        t->setEnabled(impresa && !e.borde);
        connect(t, &QAction::triggered, this, [this, el] { CambiarTexto(QStringLiteral("LinEsp"), el); });
        QAction* f = m->addAction(QStringLiteral("Cambiar &Fuente y/o Color"));
        f->setEnabled(impresa);
        connect(f, &QAction::triggered, this, [this, el] { CambiarFuente(QStringLiteral("LinEsp"), el); });
        return m;
    }
    // What remains must be an existing label up to 200. Other numbers have no menu.
    if (!HojaLista::ExisteCam(el) || el > 200)
        return nullptr;
    m->setObjectName(QStringLiteral("mnuLabeles"));
    const EtiquetaHoja& e = m_hoja.lblCam(el);
    // Labels carry this in opaca, not in the tag as special lines do; it is also what paints them
    // yellow.
    const bool impresa = !e.opaca;
    QAction* oculta = accion(m, QStringLiteral("&Ocultar al Imprimir"), [this, el] { CambiaImpresion(m_hoja, el); }, impresa && el != 0);
    QAction* ensena = accion(m, QStringLiteral("&Enseñar al Imprimir"), [this, el] { CambiaImpresion(m_hoja, el); }, !impresa && el != 0);
    Q_UNUSED(oculta);
    Q_UNUSED(ensena);
    m->addSeparator();
    QAction* t = m->addAction(QStringLiteral("Cambiar &Texto"));
    // Label 0 cannot be hidden or rewritten: its menu serves to set the letter of the grid's
    // lines, as the font entry below shows.
    t->setEnabled(impresa && !e.borde && el != 0);
    connect(t, &QAction::triggered, this, [this, el] { CambiarTexto(QStringLiteral("CampoCabPie"), el); });
    QAction* f = m->addAction(QStringLiteral("Cambiar &Fuente y/o Color"));
    f->setEnabled(impresa || el == 0);
    connect(f, &QAction::triggered, this, [this, el] {
        if (el == 0)
            CambiarFuente(QStringLiteral("LinDeFlex"), 0);
        else
            CambiarFuente(QStringLiteral("CampoCabPie"), el);
    });
    // Not printed here: the micro-adjust offered disabled, the alignment items hidden.
    const bool izquierda = e.alineacion == Alineacion::Izquierda;
    m->addSeparator()->setVisible(impresa);
    accion(m, QStringLiteral("Alinear a la &Izquierda"), [this, el] { AlineaEtiqueta(m_hoja, el, u'<'); }, !izquierda)
        ->setVisible(impresa);
    QMenu* micro = m->addMenu(QStringLiteral("Micro&Ajuste"));
    micro->setEnabled(impresa);
    // The texts are asked for when the label is printed; otherwise the submenu stays empty as well
    // as disabled.
    if (impresa) {
        const QStringList textos = TextosMicroAjuste(m_hoja, el);
        // The first ten entries suit either side, 11 to 20 a left-aligned label and 21 to 30 the
        // others. The list has to hold 30 texts.
        for (int i = 1; i <= 30; ++i)
            accion(micro, textos.at(i - 1), [this, el, i] { MicroAjuste(m_hoja, el, i); },
                i <= 10 || (izquierda ? i <= 20 : i > 20));
    }
    accion(m, QStringLiteral("Alinear a la &Derecha"), [this, el] { AlineaEtiqueta(m_hoja, el, u'>'); }, izquierda)
        ->setVisible(impresa);
    return m;
}

void frmConfigListaAdo::CambiarFuente(const QString& zona, int n)
{
    FuenteTwips f;
    qint32 color = 0;
    // zona says which store n refers to: column titles, special lines, header and foot labels or
    // the grid's lines. A false means nothing there to restyle, and no dialog opens.
    if (!FuenteDeElemento(m_hoja, zona, n, f, color))
        return;
    if (!pideFuente(f, color))
        return;
    // Reached after an accepted dialog; until then f and color are copies, and a cancel leaves the
    // sheet alone.
    AplicaFuente(m_hoja, zona, n, f, color);
    HojaCambiada();
}

void frmConfigListaAdo::CambiarTexto(const QString& zona, int n)
{
    QString texto;
    if (!TextoDeElemento(m_hoja, zona, n, texto))
        return;
    // Kept because the text comes back later, through aplicaEdicion, without saying whose it is.
    IndiceEnEdicion = n;
    // Special lines have their own array counted from 950: 953 is lblLinEsp[3]. Any other number
    // is a label.
    const EtiquetaHoja& e = n > 950 ? m_hoja.lblLinEsp[n - 950] : m_hoja.lblCam(n);
    QRect caja(e.left, e.top, e.width, e.height);
    // A column's title is seen in the grid and not where its label is, so the editor opens over
    // the grid cell: 702 takes the left edge and width of column 2 and the height of the band.
    if (n >= 701 && n <= 949) {
        const int c = n - 700;
        caja = QRect(m_hoja.Flex1.IzqColumna(c), m_hoja.Flex1.top, m_hoja.Flex1.columnas.at(c).ancho, m_hoja.Flex1.alto);
    }
    abreEditor(caja, e.toolTip, texto, e.fuente, e.color);
}

void frmConfigListaAdo::aplicaEdicion(const QString& texto) { AplicaTexto(m_hoja, IndiceEnEdicion, texto); }

void frmConfigListaAdo::graba()
{
    // The grid gives up the focus first: its columns as they will be kept.
    PictureHoja->QuitaFocoFlex();
    // The second argument is true when the listing combo is disabled, be it by itself or through
    // its frame as in editing. After a false the sheet stays open for another try.
    if (GrabaModeloLista(m_hoja, !cmbListados[0]->isEnabled()))
        ReiniciaDisenoLista();
}

void frmConfigListaAdo::anula()
{
    // When nothing was deleted the sheet stays as it is.
    if (AnulaModeloLista(m_hoja))
        ReiniciaDisenoLista();
}

void frmConfigListaAdo::rayas()
{
    // The button's text is read back after the call, so it follows the state in which CambiaRayas
    // leaves the sheet.
    CambiaRayas(m_hoja);
    cmdRayas->setText(m_hoja.CaptionRayas);
    muestraHoja();
}

// Test-prints the listing from its stored rows, not from unsaved edits. Every way out ends in
// ReiniciaDisenoLista, so whatever was on the sheet is left behind and the window returns to
// choosing.
void frmConfigListaAdo::imprime()
{
    // Printing stored data makes sense for one model: reading 01 to save it as 02 stops here.
    if (cmbListados[1]->currentText() != cmbListados[2]->currentText()) {
        MuestraCaja(SaltosDeLinea(5) + QStringLiteral("Solo se puede listar si se Lee") + SaltosDeLinea(1)
                + QStringLiteral("y se Graba el mismo modelo.") + SaltosDeLinea(5),
            vbOKOnly | vbInformation, QStringLiteral("El modelo que Lee y Graba son diferentes"));
        ReiniciaDisenoLista();
        return;
    }
    const QString q = QStringLiteral("¿Lista el Modelo ") + m_hoja.ModeloGrabar + QStringLiteral(" con los datos YA grabados?");
    // No is the default button, so pressing Enter in haste does not print.
    if (MuestraCaja(SaltosDeLinea(5) + q + SaltosDeLinea(5), vbYesNo | vbQuestion | vbDefaultButton2, q) != vbYes) {
        ReiniciaDisenoLista();
        return;
    }
    // The stored model is read and checked before any printer is asked for.
    const QList<FilaDefLista> filas = LeePruebaLista(m_hoja);
    // The printer chosen becomes the program's.
    QPrinter impresora(QPrinter::HighResolution);
    // With no rows the second half is not evaluated, and the printer dialog does not open.
    if (filas.isEmpty() || !pideImpresora(impresora)) {
        ReiniciaDisenoLista();
        return;
    }
    LienzoTwips l(impresora);
    // With an invalid printer the printing is skipped but the reset below still happens, unlike in
    // the document designer.
    if (impresoraValida(l, impresora)) {
        ImprimePruebaLista(m_hoja, l, filas);
        if (!l.Termina())
            MuestraErrorProducido();
    }
    ReiniciaDisenoLista();
}

void frmConfigListaAdo::pestana(int tab)
{
    // The sheet's state changes page first; showing it earlier would draw the page being left.
    CambiaPestanaHoja(m_hoja, tab);
    muestraHoja();
}

DialogosConfigLista PonDialogosConfigLista(DialogosConfigLista d)
{
    // Returns the set replaced, so that the caller can put it back.
    return std::exchange(dialogos(), std::move(d));
}

void AbreConfigLista(const QString& listado)
{
    // The window is local and exec() returns once it is closed; the listing is set before that, as
    // it is looked up when the window first becomes active.
    frmConfigListaAdo w(QApplication::activeWindow());
    w.QueListado = listado;
    w.exec();
}

void InstalaConfigLista()
{
    // Opened by name the designer gets no listing code. The lambda is needed because the opener
    // takes no arguments.
    PonAbridorVentana(QStringLiteral("frmConfigListaAdo"), [] { AbreConfigLista(); });
}

} // namespace velmor
