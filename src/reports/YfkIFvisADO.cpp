#include "reports/YfkIFvisADO.h"

#include "core/Mensajes.h"
#include "layouts/LienzoTwips.h"
#include "layouts/VentanaVistaPrevia.h"
#include "platform/Impresora.h"
#include "reports/ImpresionListado.h"
#include "reports/ImprimeListado.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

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

YfkIFvisADO::YfkIFvisADO(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("YfkIFvisADO"));
    setWindowTitle(QStringLiteral("PRESENTACIÓN PRELIMINAR DEL LISTADO"));
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Nº Páginas Total:"), this);
    Label2 = new QLabel(QStringLiteral("Pág. Nº:"), this);
    barra->addWidget(Label1);
    barra->addWidget(Label2);
    barra->addStretch();
    const char* nombres[4] = { "Inicial", "Anterior", "siguiente", "Final" };
    const QString textos[4] = { QStringLiteral("|<"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">|") };
    const QString tips[4] = { QStringLiteral("Ir a la primera pagina"), QStringLiteral("Ir a la pagina anterior"),
        QStringLiteral("Ir a la pagina siguiente"), QStringLiteral("Ir a la ultima pagina") };
    for (int i = 0; i < 4; ++i) {
        Botones[i] = new QPushButton(textos[i], this);
        Botones[i]->setObjectName(QLatin1String(nombres[i]));
        Botones[i]->setToolTip(tips[i]);
        Botones[i]->setAutoDefault(false);
        connect(Botones[i], &QPushButton::clicked, this, [this, i] { mueve(i); });
        barra->addWidget(Botones[i]);
    }
    const char* zooms[3] = { "Ancho", "Página", "100 %" };
    for (int i = 0; i < 3; ++i) {
        Zoom[i] = new QPushButton(QString::fromUtf8(zooms[i]), this);
        Zoom[i]->setObjectName(QStringLiteral("Zoom%1").arg(i));
        Zoom[i]->setAutoDefault(false);
        barra->addWidget(Zoom[i]);
        connect(Zoom[i], &QPushButton::clicked, this, [this, i] {
            Marco->ponZoom(i == 0 ? VisorHoja::Zoom::Ancho : i == 1 ? VisorHoja::Zoom::Pagina : VisorHoja::Zoom::Real);
        });
    }
    Salir = new QPushButton(QStringLiteral("Salir"), this);
    Salir->setObjectName(QStringLiteral("Salir"));
    Salir->setAutoDefault(false);
    connect(Salir, &QPushButton::clicked, this, &QDialog::reject);
    barra->addWidget(Salir);
    v->addLayout(barra);
    Marco = new VisorHoja(100, this);
    Marco->setObjectName(QStringLiteral("Marco"));
    Picture1 = Marco->hoja();
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Marco->ponPintor([this](LienzoTwips& lienzo) { PintaPaginaListado(lienzo, m_pagina + 1, m_inicios); });
    v->addWidget(Marco, 1);
    resize(900, 700);
}

// Escape does not close the window: Salir does.
void YfkIFvisADO::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Cancel)) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool YfkIFvisADO::activa()
{
    m_activada = true;
    UltimaPagina = 0;
    PaginaActual = 0;
    if (!PreparaPaginasListado(m_inicios, true)) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    UltimaPagina = int(m_inicios.size()) - 1;
    dibuja(0);
    Label1->setText(QStringLiteral("Nº Páginas Total:") + QString::number(UltimaPagina + 1));
    Label2->setText(QStringLiteral("Pág. Nº: ") + QString::number(PaginaActual + 1));
    return true;
}

void YfkIFvisADO::mueve(int boton)
{
    const int destino = PaginaDestinoVista(boton, PaginaActual, UltimaPagina);
    if (destino < 0)
        return;
    dibuja(destino);
    PaginaActual = destino;
    Label2->setText(QStringLiteral("Pág. Nº: ") + QString::number(PaginaActual + 1));
}

void YfkIFvisADO::dibuja(int pagina)
{
    // The report's own page: the listing's paper in its orientation.
    const auto& d = static_cast<const QPrinter&>(DispositivoListado());
    Marco->ponPapel(QSize(AnchoPapelTwips(d), AltoPapelTwips(d)));
    m_pagina = pagina;
    Marco->redibuja();
}

void YfkIFvisADO::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_activada)
        activa();
}

void MuestraVistaListado(QWidget* parent)
{
    YfkIFvisADO v(parent);
    v.exec();
}

} // namespace velmor
