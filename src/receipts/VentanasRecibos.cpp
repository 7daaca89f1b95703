/*
 * Registers an opener for each receipts window under its name, and builds the colour key and the
 * grid page that those windows share. The builders hand the key's fields back through reference
 * parameters, so a window can read its row colours from them.
 */
#include "receipts/VentanasRecibos.h"

#include "properties/RejillaResumen.h"
#include "receipts/frmConfecDkBanco.h"
#include "receipts/frmImpreRbosPapel.h"
#include "receipts/frmRboDvBanco.h"
#include "receipts/frmSelecRbosBanco.h"
#include "shell/Enlaces.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

void InstalaVentanasRecibos()
{
    // The window lives on the stack of its opener: each opening starts from a new one, exec()
    // holds until it closes, and it is destroyed on return.
    PonAbridorVentana(QStringLiteral("frmSelecRbosBanco"), [] {
        frmSelecRbosBanco v(QApplication::activeWindow());
        v.exec();
    });
    PonAbridorVentana(QStringLiteral("frmConfecDkBanco"), [] {
        frmConfecDkBanco v(QApplication::activeWindow());
        v.exec();
    });
    PonAbridorVentana(QStringLiteral("frmImpreRbosPapel"), [] {
        frmImpreRbosPapel v(QApplication::activeWindow());
        v.exec();
    });
    PonAbridorVentana(QStringLiteral("frmRboDvBanco"), [] {
        frmRboDvBanco v(QApplication::activeWindow());
        v.exec();
    });
}

QFrame* LeyendaRecibos(QWidget* padre, QLineEdit*& normal, QLineEdit*& anulado)
{
    auto* leyenda = new QFrame(padre);
    leyenda->setObjectName(QStringLiteral("frameLeyenda"));
    auto* hl = new QHBoxLayout(leyenda);
    // The field's own background is the colour it stands for; a window that paints rows can take
    // it from there.
    normal = MuestraColorRejilla(leyenda, QStringLiteral("txtClrNormal"), QStringLiteral("Normal"),
        QColor(255, 255, 255), QColor(Qt::black));
    anulado = MuestraColorRejilla(leyenda, QStringLiteral("txtClrAnu"), QStringLiteral("Anulado"),
        QColor(255, 128, 128), QColor(Qt::black));
    hl->addWidget(normal);
    hl->addWidget(anulado);
    return leyenda;
}

QFrame* PaginaRejillaRecibos(
    QTabWidget* pestanas, const QString& titulo, QTableWidget* grid, QLineEdit*& normal, QLineEdit*& anulado)
{
    auto* pagina = new QWidget(pestanas);
    auto* v = new QVBoxLayout(pagina);
    // The stretch of 1 gives the grid the spare height, and the layout makes it a child of the
    // page.
    v->addWidget(grid, 1);
    QFrame* leyenda = LeyendaRecibos(pagina, normal, anulado);
    v->addWidget(leyenda);
    pestanas->addTab(pagina, titulo);
    return leyenda;
}

} // namespace velmor
