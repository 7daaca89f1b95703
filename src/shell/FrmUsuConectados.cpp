/*
 * Lists the sessions of one base in a read-only grid of four columns. The base must be set before
 * the first show, because that show places the window and makes the first reading; the button
 * actual repeats it on demand. The column widths are fixed in twips and are applied again after
 * each change of size. Whichever way the dialog ends, done saves its position and size first.
 */
#include "shell/FrmUsuConectados.h"

#include "core/FunConectados.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// In twips, in the order of the columns; they add up to 6200, within the 7000 of the window's
// initial width.
constexpr int kAnchos[4] = { 2000, 2000, 1100, 1100 };

} // namespace

FrmUsuConectados::FrmUsuConectados(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmUsuConectados"));
    setWindowTitle(QStringLiteral("Usuarios Conectados"));
    Grid1 = new QTableWidget(0, 4, this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(false);
    // The user cannot drag the columns, while setColumnWidth still works.
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    actual = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Actual"), this);
    actual->setObjectName(QStringLiteral("actual"));
    actual->setToolTip(QStringLiteral("Actualiza Información Usuarios conectados"));
    salir
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Salir"), this);
    salir->setObjectName(QStringLiteral("salir"));
    salir->setToolTip(QStringLiteral("Volver al Menu General"));
    // Buttons in a QDialog are auto-default, so otherwise Enter in the grid could click one of
    // them.
    for (QPushButton* b : { actual, salir })
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(actual);
    botones->addWidget(salir);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Grid1);
    l->addLayout(botones);
    connect(actual, &QPushButton::clicked, this, &FrmUsuConectados::RellenaUsuariosConectados);
    // Closing a visible QDialog rejects it, which leads to done.
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
    resize(TwipsAPixeles(this, 7000), TwipsAPixeles(this, 3600, true));
    PonCabeceraUsuarios();
}

// The order of the titles must match that of the cells, which RellenaUsuariosConectados places by
// position.
void FrmUsuConectados::PonCabeceraUsuarios()
{
    Grid1->setHorizontalHeaderLabels({ QStringLiteral("Nombre Ordenador"), QStringLiteral("Nombre Usuario"),
        QStringLiteral("¿Conectado?"), QStringLiteral("¿Error?") });
    PonAnchosUsuarios();
}

void FrmUsuConectados::PonAnchosUsuarios()
{
    for (int i = 0; i < 4; ++i)
        Grid1->setColumnWidth(i, TwipsAPixeles(this, kAnchos[i]));
}

void FrmUsuConectados::RellenaUsuariosConectados()
{
    PunteroEspera(true);
    // Emptied before reading, so a failed reading leaves no old sessions on view.
    Grid1->setRowCount(0);
    // No value means that the reading failed and its error is shown; an empty list just leaves the
    // grid empty.
    if (const auto filas = LeeUsuariosConectados(m_conexion)) {
        for (const QVariantList& fila : *filas) {
            const QStringList celdas = CeldasUsuarioConectado(fila);
            const int n = Grid1->rowCount();
            Grid1->insertRow(n);
            // Cells past the fourth are dropped, and a shorter row leaves its last columns without
            // an item.
            for (int c = 0; c < qMin<int>(4, celdas.size()); ++c)
                Grid1->setItem(n, c, new QTableWidgetItem(celdas.at(c)));
        }
    } else {
        MuestraErrorProducido();
    }
    PunteroEspera(false);
}

void FrmUsuConectados::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primeraActivacion)
        return;
    // Cleared before the steps below, so that another show event during them does not repeat them.
    m_primeraActivacion = false;
    ColocaFormularioConTamano(this, 0);
    PonAnchosUsuarios();
    RellenaUsuariosConectados();
    // The menu item showed the busy pointer before opening the view.
    PunteroEspera(false);
}

void FrmUsuConectados::keyPressEvent(QKeyEvent* e)
{
    // QDialog would reject the dialog on Escape, so a key already swallowed must not reach it.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void FrmUsuConectados::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    PonAnchosUsuarios();
}

void FrmUsuConectados::done(int r)
{
    // Before the base class, which hides the window.
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

} // namespace velmor
