// Layout of the owner window: the code frame, the command buttons and the five
// tabs with their frames and boxes.

#include "properties/frmPropi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velmor {

namespace {

QLineEdit* caja(QWidget* padre, const QString& nombre, int largo)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setMaxLength(largo);
    return c;
}

QString conIndice(const char* nombre, int i) { return QLatin1String(nombre) + QString::number(i); }

QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    auto* b = new QPushButton(padre->style()->standardIcon(icono), QString(), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    b->setAutoDefault(false);
    return b;
}

// A box that shows numbers in a format that may exceed what can be typed in it.
QLineEdit* cajaNumero(QWidget* padre, const QString& nombre, int largo)
{
    auto* c = caja(padre, nombre, 32767);
    c->setProperty("Limite", largo);
    return c;
}

QGroupBox* marco(QWidget* padre, const QString& nombre, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    return g;
}

} // namespace

void frmPropi::construye()
{
    frameCodigo = marco(this, QStringLiteral("frameCodigo"), QStringLiteral("  Código de la Finca y del Propietario "));
    txtCdFin = caja(frameCodigo, QStringLiteral("txtCdFin"), 3);
    txtCdPro = caja(frameCodigo, QStringLiteral("txtCdPro"), 3);
    for (int i = 1; i <= 2; ++i) {
        lblTxCt[i] = new QLabel(frameCodigo);
        lblTxCt[i]->setObjectName(conIndice("lblTxCt", i));
    }
    auto* gc = new QGridLayout(frameCodigo);
    gc->addWidget(new QLabel(QStringLiteral("Finca"), frameCodigo), 0, 0);
    gc->addWidget(txtCdFin, 0, 1);
    gc->addWidget(lblTxCt[1], 0, 2);
    gc->addWidget(new QLabel(QStringLiteral("Propietario"), frameCodigo), 1, 0);
    gc->addWidget(txtCdPro, 1, 1);
    gc->addWidget(lblTxCt[2], 1, 2);
    gc->setColumnStretch(2, 1);
    registra(txtCdFin, Tipo::CdFin, 0);
    registra(txtCdPro, Tipo::CdPro, 0);

    auto* frameSale = marco(this, QStringLiteral("FrameSaleBusca"), {});
    cmdSalir = boton(frameSale, "cmdSalir", QStyle::SP_DialogCloseButton,
                     QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdBusca = boton(frameSale, "cmdBusca", QStyle::SP_FileDialogContentsView, QStringLiteral("Busca el Campo Actual"));
    cmdMnuMntos = boton(frameSale, "cmdMnuMntos", QStyle::SP_FileDialogDetailedView,
                        QStringLiteral("Mantenimiento de Ficheros"));
    auto* ls = new QVBoxLayout(frameSale);
    for (QPushButton* b : { cmdSalir, cmdBusca, cmdMnuMntos })
        ls->addWidget(b);
    cmdBusca->setEnabled(false);

    auto* frameBotones = marco(this, QStringLiteral("frameBotones"), {});
    cmdMod = boton(frameBotones, "cmdMod", QStyle::SP_FileDialogContentsView,
                   QStringLiteral("Inicia Modificación datos del Registro"));
    cmdNew = boton(frameBotones, "cmdNew", QStyle::SP_FileIcon, QStringLiteral("Inicia  Introducción Datos en el Registro"));
    cmdAnula = boton(frameBotones, "cmdAnula", QStyle::SP_TrashIcon, QStringLiteral("Anula el Registro Actual"));
    cmdGraba = boton(frameBotones, "cmdGraba", QStyle::SP_DialogSaveButton, QStringLiteral("Graba El Registro Actual"));
    cmdUndo = boton(frameBotones, "cmdUndo", QStyle::SP_ArrowBack,
                    QStringLiteral("Anula Modificaciones efectuadas en el Registro Actual"));
    auto* lb = new QVBoxLayout(frameBotones);
    for (QPushButton* b : { cmdMod, cmdNew, cmdAnula, cmdGraba, cmdUndo }) {
        lb->addWidget(b);
        b->setEnabled(false);
    }

    sstDatos = new QTabWidget(this);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    sstDatos->addTab(construyeBloque(1), QStringLiteral("Propietario"));
    sstDatos->addTab(construyeBloque(2), QStringLiteral("Inquilino"));
    sstDatos->addTab(construyeBloque(3), QStringLiteral("Otra Dirección"));
    sstDatos->addTab(construyeEconomicos(), QStringLiteral("Economicos"));
    sstDatos->addTab(construyeObservaciones(), QStringLiteral("Observaciones"));

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(frameSale);
    derecha->addStretch();
    derecha->addWidget(frameBotones);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(frameCodigo);
    izquierda->addWidget(sstDatos);
    auto* l = new QHBoxLayout(this);
    l->addLayout(izquierda, 1);
    l->addLayout(derecha);

    connect(sstDatos, &QTabWidget::currentChanged, this, &frmPropi::pestanaElegida);
    connect(cmdNew, &QPushButton::clicked, this, &frmPropi::nuevo);
    connect(cmdMod, &QPushButton::clicked, this, &frmPropi::modifica);
    connect(cmdGraba, &QPushButton::clicked, this, &frmPropi::graba);
    connect(cmdAnula, &QPushButton::clicked, this, &frmPropi::anula);
    connect(cmdUndo, &QPushButton::clicked, this, &frmPropi::deshaz);
    connect(cmdBusca, &QPushButton::clicked, this, &frmPropi::busca);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
}

QWidget* frmPropi::construyeBloque(int i)
{
    auto* pagina = new QWidget;
    frameDireccion[i] = marco(pagina, conIndice("frameDireccion", i), QStringLiteral("   Dirección  "));
    QGroupBox* d = frameDireccion[i];
    txtTxNif[i] = caja(d, conIndice("txtTxNif", i), 50);
    txtDirec[i] = caja(d, conIndice("txtDirec", i), 50);
    txtCdMuni[i] = caja(d, conIndice("txtCdMuni", i), 5);
    txtTxMuni[i] = caja(d, conIndice("txtTxMuni", i), 50);
    txtCdProvi[i] = caja(d, conIndice("txtCdProvi", i), 3);
    txtTxProvi[i] = caja(d, conIndice("txtTxProvi", i), 50);
    lblTxPais[i] = new QLabel(d);
    lblTxPais[i]->setObjectName(conIndice("lblTxPais", i));
    auto* gd = new QGridLayout(d);
    gd->addWidget(new QLabel(QStringLiteral("Nombre"), d), 0, 0);
    gd->addWidget(txtTxNif[i], 0, 1, 1, 2);
    gd->addWidget(new QLabel(QStringLiteral("Dirección"), d), 1, 0);
    gd->addWidget(txtDirec[i], 1, 1, 1, 2);
    gd->addWidget(new QLabel(QStringLiteral("Municipio"), d), 2, 0);
    gd->addWidget(txtCdMuni[i], 2, 1);
    gd->addWidget(txtTxMuni[i], 2, 2);
    gd->addWidget(new QLabel(QStringLiteral("Provincia"), d), 3, 0);
    gd->addWidget(txtCdProvi[i], 3, 1);
    gd->addWidget(txtTxProvi[i], 3, 2);
    gd->addWidget(lblTxPais[i], 4, 1, 1, 2);

    static const int kMarcoPais[] = { 0, 4, 8, 12 };
    auto* fp = marco(pagina, conIndice("Frame", kMarcoPais[i]), {});
    txtCdPais[i] = caja(fp, conIndice("txtCdPais", i), 3);
    txtNif[i] = caja(fp, conIndice("txtNif", i), 16);
    auto* gp = new QGridLayout(fp);
    gp->addWidget(new QLabel(QStringLiteral("Pais"), fp), 0, 0);
    gp->addWidget(txtCdPais[i], 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("DNI/CIF"), fp), 1, 0);
    gp->addWidget(txtNif[i], 1, 1);

    static const int kMarcoOtros[] = { 0, 5, 9, 13 };
    auto* fo = marco(pagina, conIndice("Frame", kMarcoOtros[i]), QStringLiteral("   Otros Datos  "));
    txtTele[i] = caja(fo, conIndice("txtTele", i), 50);
    txtDirMail[i] = caja(fo, conIndice("txtDirMail", i), 255);
    auto* go = new QGridLayout(fo);
    go->addWidget(new QLabel(i < 3 ? QStringLiteral("Telefono ") : QStringLiteral("Telefono"), fo), 0, 0);
    go->addWidget(txtTele[i], 0, 1, 1, 4);
    if (i < 3) {
        txtTituCta[i] = caja(fo, conIndice("txtTituCta", i), 40);
        txtClv1[i] = caja(fo, conIndice("txtClv1", i), 4);
        txtClv2[i] = caja(fo, conIndice("txtClv2", i), 4);
        txtDC[i] = caja(fo, conIndice("txtDC", i), 2);
        txtCtaCte[i] = caja(fo, conIndice("txtCtaCte", i), 10);
        txtReferBco[i] = caja(fo, conIndice("txtReferBco", i), 12);
        go->addWidget(new QLabel(QStringLiteral("Titular de la Cuenta"), fo), 1, 0);
        go->addWidget(txtTituCta[i], 1, 1, 1, 4);
        go->addWidget(new QLabel(QStringLiteral("Código Cuenta (CCC)"), fo), 2, 0);
        go->addWidget(txtClv1[i], 2, 1);
        go->addWidget(txtClv2[i], 2, 2);
        go->addWidget(txtDC[i], 2, 3);
        go->addWidget(txtCtaCte[i], 2, 4);
        go->addWidget(new QLabel(QStringLiteral("Referencia Recibos ante el Banco"), fo), 3, 0);
        go->addWidget(txtReferBco[i], 3, 1, 1, 2);

        auto* fl = marco(fo, conIndice("Frame", i == 1 ? 6 : 10), QStringLiteral(" Paga las Liquidaciones "));
        chkPagoOrdi[i] = new QCheckBox(QStringLiteral(" Ordinarias"), fl);
        chkPagoExtra[i] = new QCheckBox(QStringLiteral(" Extraordinarias"), fl);
        chkPagoDepos[i] = new QCheckBox(QStringLiteral(" De Deposito"), fl);
        chkPagoOrdi[i]->setObjectName(conIndice("chkPagoOrdi", i));
        chkPagoExtra[i]->setObjectName(conIndice("chkPagoExtra", i));
        chkPagoDepos[i]->setObjectName(conIndice("chkPagoDepos", i));
        txtEnvRb[i] = caja(fl, conIndice("txtEnvRb", i), 2);
        auto* gl = new QGridLayout(fl);
        gl->addWidget(chkPagoOrdi[i], 0, 0);
        gl->addWidget(chkPagoExtra[i], 0, 1);
        gl->addWidget(chkPagoDepos[i], 0, 2);
        gl->addWidget(new QLabel(QStringLiteral(" Envio Recibos"), fl), 0, 3);
        gl->addWidget(txtEnvRb[i], 0, 4);
        go->addWidget(fl, 4, 0, 1, 5);
        for (QCheckBox* c : { chkPagoOrdi[i], chkPagoExtra[i], chkPagoDepos[i] }) {
            registra(c, Tipo::Pago, i);
            connect(c, &QCheckBox::clicked, this, [this, c] { clickPago(c); });
        }
        registra(txtTituCta[i], Tipo::TituCta, i);
        registra(txtClv1[i], Tipo::Clv1, i);
        registra(txtClv2[i], Tipo::Clv2, i);
        registra(txtDC[i], Tipo::DC, i);
        registra(txtCtaCte[i], Tipo::CtaCte, i);
        registra(txtReferBco[i], Tipo::ReferBco, i);
        registra(txtEnvRb[i], Tipo::EnvRb, i);
    }
    go->addWidget(new QLabel(QStringLiteral("Dirección correo o Mail ............"), fo), 5, 0);
    go->addWidget(txtDirMail[i], 5, 1, 1, 4);

    registra(txtCdPais[i], Tipo::CdPais, i);
    registra(txtNif[i], Tipo::Nif, i);
    registra(txtTxNif[i], Tipo::TxNif, i);
    registra(txtDirec[i], Tipo::Direc, i);
    registra(txtCdProvi[i], Tipo::CdProvi, i);
    registra(txtTxProvi[i], Tipo::TxProvi, i);
    registra(txtCdMuni[i], Tipo::CdMuni, i);
    registra(txtTxMuni[i], Tipo::TxMuni, i);
    registra(txtTele[i], Tipo::Tele, i);
    registra(txtDirMail[i], Tipo::DirMail, i);

    auto* l = new QGridLayout(pagina);
    l->addWidget(frameDireccion[i], 0, 0);
    l->addWidget(fp, 0, 1);
    l->addWidget(fo, 1, 0, 1, 2);
    return pagina;
}

QWidget* frmPropi::construyeEconomicos()
{
    auto* pagina = new QWidget;
    frameParteProp = marco(pagina, QStringLiteral("frameParteProp"), QStringLiteral(" Para el Cálculo de las Liquidaciones "));
    auto* gp = new QGridLayout(frameParteProp);
    gp->addWidget(new QLabel(QStringLiteral("Titulo Columna"), frameParteProp), 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Parte columna"), frameParteProp), 0, 2);
    for (int n = 1; n <= 8; ++n) {
        txtTxCol[n] = caja(frameParteProp, conIndice("txtTxCol", n), 32);
        txtTxCol[n]->setEnabled(false);
        txtPaCol[n] = cajaNumero(frameParteProp, conIndice("txtPaCol", n), 8);
        gp->addWidget(new QLabel(QString::number(n), frameParteProp), n, 0);
        gp->addWidget(txtTxCol[n], n, 1);
        gp->addWidget(txtPaCol[n], n, 2);
        registra(txtTxCol[n], Tipo::TxCol, n);
        registra(txtPaCol[n], Tipo::PaCol, n);
    }

    auto* f14 = marco(pagina, QStringLiteral("Frame14"), QStringLiteral(" Importes Añadidos al Pie "));
    auto* g14 = new QGridLayout(f14);
    static const char* const kImportes[] = { "L1 = Prov.Fondos", "L2 = Reser.Legal", " Deposito Vecino",
                                             "Honorarios (Sin Iva)", "Nº Gtos Part." };
    for (int n = 2; n <= 6; ++n) {
        txtNumero[n] = cajaNumero(f14, conIndice("txtNumero", n), n == 6 ? 1 : 8);
        auto* etiqueta = new QLabel(QString::fromUtf8(kImportes[n - 2]), f14);
        g14->addWidget(etiqueta, n - 2, 0);
        g14->addWidget(txtNumero[n], n - 2, 1);
        if (n == 6) {
            etiqueta->setVisible(false);
            txtNumero[n]->setVisible(false);
            txtNumero[n]->setEnabled(false);
        }
        registra(txtNumero[n], Tipo::Numero, n);
    }

    auto* f1 = marco(pagina, QStringLiteral("Frame1"), QStringLiteral("  Descripción Local  "));
    auto* g1 = new QGridLayout(f1);
    for (int n = 1; n <= 4; ++n) {
        txtLocal[n] = caja(f1, conIndice("txtLocal", n), 16);
        g1->addWidget(new QLabel(QString::number(n), f1), n - 1, 0);
        g1->addWidget(txtLocal[n], n - 1, 1);
        registra(txtLocal[n], Tipo::Local, n);
    }

    auto* f2 = marco(pagina, QStringLiteral("Frame2"), QStringLiteral(" Otros Datos "));
    txtNumDeRgtro = caja(f2, QStringLiteral("txtNumDeRgtro"), 16);
    txtNumero[1] = cajaNumero(f2, QStringLiteral("txtNumero1"), 8);
    auto* g2 = new QGridLayout(f2);
    g2->addWidget(new QLabel(QStringLiteral("Numero Registral"), f2), 0, 0);
    g2->addWidget(txtNumDeRgtro, 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("Coef. Participación"), f2), 1, 0);
    g2->addWidget(txtNumero[1], 1, 1);
    registra(txtNumDeRgtro, Tipo::NumDeRgtro, 0);
    registra(txtNumero[1], Tipo::Numero, 1);

    auto* l = new QGridLayout(pagina);
    l->addWidget(frameParteProp, 0, 0, 3, 1);
    l->addWidget(f2, 0, 1);
    l->addWidget(f14, 1, 1);
    l->addWidget(f1, 2, 1);
    return pagina;
}

QWidget* frmPropi::construyeObservaciones()
{
    auto* pagina = new QWidget;
    auto* f7 = marco(pagina, QStringLiteral("Frame7"), QStringLiteral(" Observaciones"));
    auto* g = new QGridLayout(f7);
    for (int n = 1; n <= 8; ++n) {
        txtObser[n] = caja(f7, conIndice("txtObser", n), 80);
        g->addWidget(new QLabel(QStringLiteral("Observa %1").arg(n), f7), n - 1, 0);
        g->addWidget(txtObser[n], n - 1, 1);
        registra(txtObser[n], Tipo::Obser, n);
    }
    (new QVBoxLayout(pagina))->addWidget(f7);
    return pagina;
}

} // namespace velmor
