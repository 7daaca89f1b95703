/*
 * Shows a listing on screen page by page, each page painted into an image the size of the listing
 * device's paper plus a margin. The first show prepares the table of page starts, which every
 * later drawing reads, and paints the first page. The arrow buttons pass through a bounds check to
 * the same drawing routine, while the scroll bars only shift the finished picture behind the
 * frames. Pages count from zero inside and from one on the labels and in the painting call.
 */
#include "reports/YfkIFvisADO.h"

#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "layouts/LienzoTwips.h"
#include "layouts/VentanaVistaPrevia.h"
#include "platform/Impresora.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace velmor
{

// Gives the zero-based page a button leads to, or -1 when there is nowhere to go. With ultima 4
// and actual 4, button 2 tests 5 <= 4 and gives -1, while button 1 gives 3.
int PaginaDestinoVista(int boton, int actual, int ultima)
{
    switch (boton) {
    case 0:
        return actual > 0 ? 0 : -1;
    case 1:
        return actual - 1 >= 0 ? actual - 1 : -1;
    case 2:
        return actual + 1 <= ultima ? actual + 1 : -1;
    case 3:
        return actual < ultima ? ultima : -1;
    default:
        return -1;
    }
}

namespace
{

// Designed place of the page and its size, in twips.
constexpr int kIzqPagina = 480;
constexpr int kArribaPagina = 600;
// The opening left between the frames: 480 + 8280 = 8760, where Picture3 begins, and 600 + 5880 =
// 6480, where Picture5 begins. The scroll ranges subtract these sizes from the page.
constexpr int kAnchoPagina = 8280;
constexpr int kAltoPagina = 5880;
// Margin of the page's picture beyond the paper.
constexpr int kMargen = 360;

QFrame* marco(QWidget* padre, const char* nombre, const QRect& r)
{
    auto* f = new QFrame(padre);
    f->setObjectName(QLatin1String(nombre));
    f->setGeometry(r);
    f->setAutoFillBackground(true);
    return f;
}

} // namespace

YfkIFvisADO::YfkIFvisADO(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("YfkIFvisADO"));
    setWindowTitle(QStringLiteral("PRESENTACIÓN PRELIMINAR DEL LISTADO"));
    const auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    // Created before the frames, so they stack above it and their filled backgrounds cover
    // whatever part of the page is scrolled out of the opening.
    Picture1 = new HojaPantalla(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(r(kIzqPagina, kArribaPagina, kAnchoPagina, kAltoPagina));

    Picture2 = marco(this, "Picture2", r(0, 0, 9615, 615));
    Label1 = new QLabel(QStringLiteral("Nº Páginas Total:"), Picture2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(r(600, 120, 2076, 255));
    Label2 = new QLabel(QStringLiteral("Pág. Nº:"), Picture2);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(r(2880, 120, 1236, 255));
    const char* nombres[4] = { "Inicial", "Anterior", "siguiente", "Final" };
    const QString textos[4] = { QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">|") };
    const QString tips[4] = { QStringLiteral("Ir a la primera pagina"), QStringLiteral("Ir a la pagina anterior"),
        QStringLiteral("Ir a la pagina siguiente"), QStringLiteral("Ir a la ultima pagina") };
    for (int i = 0; i < 4; ++i) {
        Botones[i] = new QPushButton(textos[i], Picture2);
        Botones[i]->setObjectName(QLatin1String(nombres[i]));
        Botones[i]->setToolTip(tips[i]);
        // Without this, Enter in the dialog could press one of the arrow buttons.
        Botones[i]->setAutoDefault(false);
        Botones[i]->setGeometry(r(6000 + 600 * i, 0, 612, 612));
        connect(Botones[i], &QPushButton::clicked, this, [this, i] { mueve(i); });
    }
    Salir = new QPushButton(QStringLiteral("Salir"), Picture2);
    Salir->setObjectName(QStringLiteral("Salir"));
    Salir->setAutoDefault(false);
    Salir->setGeometry(r(8400, 0, 612, 612));
    connect(Salir, &QPushButton::clicked, this, &QDialog::reject);

    Picture4 = marco(this, "Picture4", r(0, 600, 495, 5895));
    Picture3 = marco(this, "Picture3", r(8760, 600, 855, 5895));
    VScroll1 = new QScrollBar(Qt::Vertical, Picture3);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(r(0, 0, 255, 5895));
    Picture5 = marco(this, "Picture5", r(0, 6480, 9615, 495));
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture5);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    HScroll1->setGeometry(r(480, 0, 8295, 255));
    // Scroll values are twips, not pixels, so the steps are too.
    for (QScrollBar* b : { HScroll1, VScroll1 }) {
        b->setSingleStep(150);
        b->setPageStep(1500);
    }
    connect(HScroll1, &QScrollBar::valueChanged, this,
        [this](int v) { Picture1->move(px(840 - v), Picture1->y()); });
    // The page moves against the scroll: at value 1500 its top goes to 600 - 1500 = -900 twips.
    connect(VScroll1, &QScrollBar::valueChanged, this,
        [this](int v) { Picture1->move(Picture1->x(), px(600 - v, true)); });

    resize(r(0, 0, 9615, 6480 + 495 + kMargen).size());
    ColocaFormularioConTamano(this, 0);
}

YfkIFvisADO::~YfkIFvisADO() = default;

// Salir and a failed load both end here through reject, so the geometry is saved before QDialog
// hides the window.
void YfkIFvisADO::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

int YfkIFvisADO::px(double twips, bool vertical) const { return TwipsAPixeles(this, twips, vertical); }

// Paper size in twips, asked of the listing device on each call and not kept.
QSize YfkIFvisADO::papel() const
{
    const auto& d = static_cast<const QPrinter&>(DispositivoListado());
    return { AnchoPapelTwips(d), AltoPapelTwips(d) };
}

void YfkIFvisADO::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const QSize p = papel() + QSize(kMargen, kMargen);
    const QSize tamano(px(p.width()), px(p.height(), true));
    // Repaints only when the pixel size of the page has changed and a picture already exists;
    // before the first drawing there is no page to repeat.
    if (Picture1->size() != tamano) {
        Picture1->resize(tamano);
        if (!Picture1->imagen().isNull())
            dibuja(m_pagina);
    }
    // Zero when the page fits the opening. A paper 16838 twips high gives 16838 + 360 - 5880 =
    // 11318.
    VScroll1->setMaximum(std::max(0, p.height() - kAltoPagina));
    HScroll1->setMaximum(std::max(0, p.width() - kAnchoPagina));
    const int w = width();
    const int h = height();
    Picture2->resize(w, Picture2->height());
    Picture5->resize(w, Picture5->height());
    Picture3->setGeometry(w - Picture3->width(), Picture3->y(), Picture3->width(), h);
    Picture4->resize(Picture4->width(), Picture3->height());
    // At the designed height of 7335 twips this gives 7335 - 495 - 360 = 6480, the frame's
    // original place.
    Picture5->move(0, h - Picture5->height() - px(kMargen, true));
    HScroll1->resize(std::max(0, w - Picture3->width() - px(kIzqPagina)), HScroll1->height());
    VScroll1->resize(VScroll1->width(),
        std::max(0, h - Picture5->height() - px(kArribaPagina, true) - px(kMargen, true)));
    // The buttons from the right, 15 twips apart.
    int izq = w - Salir->width() - px(60);
    Salir->move(izq, Salir->y());
    // Runs from the last button to the first, so they keep their left-to-right order beside Salir.
    for (int i = 3; i >= 0; --i) {
        izq -= px(15) + Botones[i]->width();
        Botones[i]->move(izq, Botones[i]->y());
    }
}

// Escape does not close the window: Salir does.
void YfkIFvisADO::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

// Prepares the page starts and draws the first page. When preparation fails with sinDibujo set,
// the window stays open without a picture and both page numbers read 1; otherwise it closes and
// the result is false.
bool YfkIFvisADO::activa()
{
    m_activada = true;
    UltimaPagina = 0;
    PaginaActual = 0;
    bool sinDibujo = false;
    if (PreparaPaginasListado(m_inicios, true, &sinDibujo)) {
        UltimaPagina = int(m_inicios.size()) - 1;
        dibuja(0);
    } else if (!sinDibujo) {
        // Deferred to the event loop because this runs inside showEvent, and the window should
        // finish showing before it is rejected.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    Label1->setText(QStringLiteral("Nº Páginas Total:") + QString::number(UltimaPagina + 1));
    Label2->setText(QStringLiteral("Pág. Nº: ") + QString::number(PaginaActual + 1));
    return true;
}

// PaginaActual and its label change only after the page is drawn; the guard restores the pointer
// on leaving.
void YfkIFvisADO::mueve(int boton)
{
    const int destino = PaginaDestinoVista(boton, PaginaActual, UltimaPagina);
    if (destino < 0)
        return;
    PunteroEspera(true);
    const auto puntero = qScopeGuard([] { PunteroEspera(false); });
    dibuja(destino);
    PaginaActual = destino;
    Label2->setText(QStringLiteral("Pág. Nº: ") + QString::number(PaginaActual + 1));
}

void YfkIFvisADO::dibuja(int pagina)
{
    // The report's own page: the listing's paper in its orientation, at its size.
    m_pagina = pagina;
    const QSize p = papel();
    const QSize tamano(px(p.width() + kMargen), px(p.height() + kMargen, true));
    Picture1->resize(tamano);
    // One scale serves both axes, taken from the horizontal pixels in an inch. At 96 pixels it is
    // 0.0667, and the image gets 96 / 0.0254, rounded to 3780 dots per metre.
    const double pixelesPorTwip = double(px(1440)) / 1440.0;
    QImage imagen(tamano, QImage::Format_RGB32);
    const int puntosPorMetro = int(std::lround(pixelesPorTwip * 1440 / 0.0254));
    imagen.setDotsPerMeterX(puntosPorMetro);
    imagen.setDotsPerMeterY(puntosPorMetro);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    LienzoTwips lienzo(&pintor, pixelesPorTwip);
    lienzo.PonPapelPantalla(p.width(), p.height());
    PintaPaginaListado(lienzo, m_pagina + 1, m_inicios);
    // Ended here so no painter is still active on the image when the widget receives it.
    pintor.end();
    Picture1->ponImagen(imagen);
}

void YfkIFvisADO::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A later show of the same window keeps the pages already prepared.
    if (!m_activada)
        activa();
}

void MuestraVistaListado(QWidget* parent)
{
    YfkIFvisADO v(parent);
    v.exec();
}

} // namespace velmor
