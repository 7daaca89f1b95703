#include "properties/frmPropi.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/Mensajes.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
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

QGroupBox* marco(QWidget* padre, const QString& nombre, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    return g;
}

// Declared width of a field, or the layout's width when the table cannot tell.
int ancho(const Base& b, const char* tabla, const char* campo, int porDefecto)
{
    const int n = b.valida() ? TamanoCampo(b, QLatin1String(tabla), QLatin1String(campo)) : 0;
    return n > 0 ? n : porDefecto;
}

} // namespace

frmPropi::frmPropi(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPropi"));
    setWindowTitle(QStringLiteral("Mantenimiento del Fichero de Propietarios"));
    m_mayores = MayoresDeSesion();
    construye();

    m_primeraActivacion = true;
    const Base& kum = Estado().DaoBaseKum;
    const Base& vel = Estado().ConexionVelmor;
    txtCdFin->setMaxLength(ancho(kum, "Finca", "CdFin", 3));
    txtCdPro->setMaxLength(ancho(kum, "Propi", "CdPro", 3));
    const int anchoPais = ancho(vel, "DatNif", "DN_CdPais", 3);
    const int anchoNif = ancho(vel, "DatNif", "DN_Nif", 16);
    const int anchoDirec = ancho(vel, "DatNif", "DN_Direc", 50);
    const int anchoCdMuni = ancho(vel, "DatNif", "DN_CdMuni", 5);
    const int anchoTxMuni = ancho(vel, "DatNif", "DN_TxMuni", 50);
    const int anchoCdProvi = ancho(vel, "DatNif", "DN_CdProvi", 3);
    const int anchoTxProvi = ancho(vel, "DatNif", "DN_TxProvi", 50);
    const int anchoTele = ancho(kum, "Propi", "TelefoPropi", 50);
    for (int i = 1; i <= 3; ++i) {
        txtCdPais[i]->setMaxLength(anchoPais);
        txtNif[i]->setMaxLength(anchoNif);
        txtDirec[i]->setMaxLength(anchoDirec);
        txtCdMuni[i]->setMaxLength(anchoCdMuni);
        txtTxMuni[i]->setMaxLength(anchoTxMuni);
        txtCdProvi[i]->setMaxLength(anchoCdProvi);
        txtTxProvi[i]->setMaxLength(anchoTxProvi);
        txtTxNif[i]->setMaxLength(50);
        txtTele[i]->setMaxLength(anchoTele);
        txtDirMail[i]->setMaxLength(255);
    }
    const int anchoTitu = ancho(kum, "Propi", "TituCtaPropi", 40);
    const int anchoRefer = ancho(kum, "Propi", "ReferBcoPropi", 12);
    const int anchoEnvRb = ancho(kum, "Propi", "EnvRbPropi", 2);
    for (int i = 1; i <= 2; ++i) {
        txtTituCta[i]->setMaxLength(anchoTitu);
        txtReferBco[i]->setMaxLength(anchoRefer);
        txtEnvRb[i]->setMaxLength(anchoEnvRb);
    }
    const int anchoObser = ancho(kum, "Propi", "Obser01", 80);
    for (int i = 1; i <= 8; ++i)
        txtObser[i]->setMaxLength(anchoObser);
    const int anchoLocal = ancho(kum, "Propi", "TxLocal01", 16);
    for (int i = 1; i <= 4; ++i)
        txtLocal[i]->setMaxLength(anchoLocal);
    txtNumDeRgtro->setMaxLength(ancho(kum, "Propi", "NumDeRgtro", 16));

    const QFontMetrics fm(font());
    const int margen = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
    for (QLineEdit* c : { txtCdFin, txtCdPro })
        c->setFixedWidth(fm.horizontalAdvance(QString(c->maxLength(), QLatin1Char('M'))) + margen);
    for (int i = 1; i <= 3; ++i)
        for (QLineEdit* c : { txtCdPais[i], txtNif[i] })
            c->setFixedWidth(fm.horizontalAdvance(QString(c->maxLength(), QLatin1Char('m'))) + margen);

    // Both codes empty: the labels ask for them and the fields hold a new owner.
    txtCdFin->clear();
    cambioFinca();
    txtCdPro->clear();
    cambioPropietario();
    for (int i = 1; i <= 3; ++i)
        txtDirMail[i]->clear();
    adjustSize();
    ColocaFormulario(this, 3);
}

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
        txtPaCol[n] = caja(frameParteProp, conIndice("txtPaCol", n), 8);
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
        txtNumero[n] = caja(f14, conIndice("txtNumero", n), n == 6 ? 1 : 8);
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
    txtNumero[1] = caja(f2, QStringLiteral("txtNumero1"), 8);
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

void frmPropi::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primeraActivacion)
        return;
    sstDatos->setCurrentIndex(0);
    frameParteProp->setEnabled(false);
    m_primeraActivacion = false;
    frameCodigo->setEnabled(true);
    sstDatos->setEnabled(false);
    QApplication::processEvents();
    txtCdFin->setFocus(Qt::OtherFocusReason);
    // Before the window is active no focus event comes: the entry runs here.
    if (!isActiveWindow())
        entraCodigo(txtCdFin);
}

void frmPropi::done(int r)
{
    GrabaPosicionYTamanoForm(this);
    QDialog::done(r);
}

void frmPropi::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F4) {
        if (cmdBusca->isEnabled())
            busca();
        return;
    }
    // Escape has its own meaning in every box; it never closes the window.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void frmPropi::pestanaElegida(int pestana)
{
    QWidget* primero[] = { txtCdPais[1], txtCdPais[2], txtCdPais[3], txtNumDeRgtro, txtObser[1] };
    if (pestana >= 0 && pestana < 5)
        primero[pestana]->setFocus(Qt::OtherFocusReason);
}

bool frmPropi::IniciaTrabajo(const QString& marca)
{
    const QString fin = txtCdFin->text();
    const QString pro = txtCdPro->text();
    if (!ControlaCuentaYFinca(m_mayores, fin, pro))
        return false;
    const std::array<QString, 8> titulos = TitulosColumnas(fin);
    for (int n = 1; n <= 8; ++n)
        txtTxCol[n]->setText(titulos[n - 1]);
    if (marca == QLatin1String("Mod")) {
        const auto r = CargaPropietario(fin, pro);
        if (!r) {
            AvisaPropietarioDesaparecido();
            cambioPropietario();
            return false;
        }
        muestraRegistro(*r);
    } else {
        InicializaPropietario();
    }
    m_esNuevo = marca != QLatin1String("Mod");
    QApplication::processEvents();
    for (QPushButton* b : { cmdSalir, cmdMod, cmdNew, cmdAnula, cmdGraba })
        b->setEnabled(false);
    cmdUndo->setEnabled(true);
    sstDatos->setEnabled(true);
    if (sstDatos->currentIndex() != 0)
        sstDatos->setCurrentIndex(0);
    else
        txtCdPais[1]->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    frameCodigo->setEnabled(false);
    return true;
}

void frmPropi::InicializaPropietario()
{
    RegistroPropi r = PropietarioNuevo();
    muestraRegistro(r);
}

void frmPropi::muestraRegistro(const RegistroPropi& r)
{
    const bool antes = m_cambioInterno;
    m_cambioInterno = true;
    for (int i = 1; i <= 3; ++i) {
        const DireccionPropi& d = r.dir[i - 1];
        ponTexto(txtCdPais[i], d.cdPais);
        ponTexto(txtNif[i], d.nif);
        ponTexto(txtTxNif[i], d.txNif);
        ponTexto(txtDirec[i], d.direc);
        ponTexto(txtCdProvi[i], d.cdProvi);
        ponTexto(txtTxProvi[i], d.txProvi);
        ponTexto(txtCdMuni[i], d.cdMuni);
        ponTexto(txtTxMuni[i], d.txMuni);
        ponTexto(txtTele[i], d.tele);
        ponTexto(txtDirMail[i], d.dirMail);
        lblTxPais[i]->setText(TextoPais(d.cdPais));
    }
    for (int i = 1; i <= 2; ++i) {
        const BancoPropi& k = r.banco[i - 1];
        ponTexto(txtTituCta[i], k.tituCta);
        ponTexto(txtClv1[i], k.clv1);
        ponTexto(txtClv2[i], k.clv2);
        ponTexto(txtDC[i], k.dc);
        ponTexto(txtCtaCte[i], k.ctaCte);
        ponTexto(txtReferBco[i], k.referBco);
        ponTexto(txtEnvRb[i], k.envRb);
    }
    for (int t = 0; t < 3; ++t) {
        casilla(t, 1)->setChecked(r.pagador[t] == Pagador::Propietario);
        casilla(t, 2)->setChecked(r.pagador[t] == Pagador::Correspondencia);
    }
    for (int n = 1; n <= 8; ++n) {
        ponTexto(txtPaCol[n], FormatoCoeficiente(r.parCol[n - 1]));
        ponTexto(txtObser[n], r.obser[n - 1]);
    }
    for (int n = 1; n <= 4; ++n)
        ponTexto(txtLocal[n], r.local[n - 1]);
    ponTexto(txtNumDeRgtro, r.numDeRgtro);
    const Importe importes[] = { r.coefParti, r.imProvFon, r.imResLegal, r.deposi, r.paHonor };
    for (int n = 1; n <= 5; ++n)
        ponTexto(txtNumero[n], formatoNumero(n, importes[n - 1]));
    ponTexto(txtNumero[6], QString::number(r.ndGtosPart));
    m_cambioInterno = antes;
}

RegistroPropi frmPropi::registro() const
{
    RegistroPropi r;
    r.cdFin = txtCdFin->text();
    r.cdPro = txtCdPro->text();
    for (int i = 1; i <= 3; ++i) {
        DireccionPropi& d = r.dir[i - 1];
        d = { txtCdPais[i]->text(), txtNif[i]->text(), txtTxNif[i]->text(), txtDirec[i]->text(),
              txtCdProvi[i]->text(), txtTxProvi[i]->text(), txtCdMuni[i]->text(), txtTxMuni[i]->text(),
              txtTele[i]->text(), txtDirMail[i]->text() };
    }
    for (int i = 1; i <= 2; ++i)
        r.banco[i - 1] = { txtTituCta[i]->text(), txtClv1[i]->text(), txtClv2[i]->text(), txtDC[i]->text(),
                           txtCtaCte[i]->text(), txtReferBco[i]->text(), txtEnvRb[i]->text() };
    for (int t = 0; t < 3; ++t)
        r.pagador[t] = casilla(t, 1)->isChecked()   ? Pagador::Propietario
                       : casilla(t, 2)->isChecked() ? Pagador::Correspondencia
                                                    : Pagador::Ninguno;
    r.numDeRgtro = txtNumDeRgtro->text();
    for (int n = 1; n <= 4; ++n)
        r.local[n - 1] = txtLocal[n]->text();
    for (int n = 1; n <= 8; ++n) {
        r.obser[n - 1] = txtObser[n]->text();
        r.parCol[n - 1] = ImporteDePantalla(txtPaCol[n]->text()).value_or(Importe());
    }
    Importe* importes[] = { &r.coefParti, &r.imProvFon, &r.imResLegal, &r.deposi, &r.paHonor };
    for (int n = 1; n <= 5; ++n)
        *importes[n - 1] = ImporteDePantalla(txtNumero[n]->text()).value_or(Importe());
    r.ndGtosPart = txtNumero[6]->text().trimmed().toInt();
    return r;
}

void frmPropi::nuevo()
{
    if (IniciaTrabajo(QStringLiteral("New")))
        cmdAnula->setEnabled(false);
}

void frmPropi::modifica()
{
    if (IniciaTrabajo(QStringLiteral("Mod")))
        cmdAnula->setEnabled(true);
}

void frmPropi::vuelveACodigos()
{
    frameCodigo->setEnabled(true);
    txtCdFin->setFocus(Qt::OtherFocusReason);
}

void frmPropi::deshaz()
{
    if (cmdGraba->isEnabled()
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Registro?")
                           + SaltosDeLinea(3),
                       vbYesNo + vbQuestion, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes)
        return;
    vuelveACodigos();
}

void frmPropi::enfocaFallo(const FocoPropi& f)
{
    if (sstDatos->currentIndex() != f.pestana)
        sstDatos->setCurrentIndex(f.pestana);
    QApplication::processEvents();
    const int b = f.bloque;
    QWidget* w = nullptr;
    switch (f.campo) {
    case CampoPropi::CdPais: w = txtCdPais[b]; break;
    case CampoPropi::Nif: w = txtNif[b]; break;
    case CampoPropi::TxNif: w = txtTxNif[b]; break;
    case CampoPropi::Direc: w = txtDirec[b]; break;
    case CampoPropi::TxMuni: w = txtTxMuni[b]; break;
    case CampoPropi::TxProvi: w = txtTxProvi[b]; break;
    case CampoPropi::PagoOrdi: w = chkPagoOrdi[b]; break;
    case CampoPropi::PagoExtra: w = chkPagoExtra[b]; break;
    case CampoPropi::PagoDepos: w = chkPagoDepos[b]; break;
    case CampoPropi::EnvRb: w = txtEnvRb[b]; break;
    case CampoPropi::TituCta: w = txtTituCta[b]; break;
    case CampoPropi::Clv1: w = txtClv1[b]; break;
    case CampoPropi::ReferBco: w = txtReferBco[b]; break;
    case CampoPropi::Local1: w = txtLocal[1]; break;
    }
    w->setFocus(Qt::OtherFocusReason);
}

void frmPropi::graba()
{
    const RegistroPropi r = registro();
    EntornoControlesPropi entorno;
    entorno.muestraPestana = [this](int p) {
        sstDatos->setCurrentIndex(p);
        QApplication::processEvents();
    };
    if (const auto f = ControlaAntesDeGrabar(r, entorno)) {
        enfocaFallo(*f);
        return;
    }
    switch (GrabaPropietario(r, m_esNuevo, m_mayores)) {
    case ResultadoPropi::Hecho:
        vuelveACodigos();
        sstDatos->setEnabled(false);
        QApplication::processEvents();
        break;
    case ResultadoPropi::Desaparecido:
        AvisaPropietarioDesaparecido();
        break;
    case ResultadoPropi::Fallo:
        break;
    }
}

void frmPropi::anula()
{
    if (MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Realmente Desea Anular el Registro?") + SaltosDeLinea(3),
                    vbYesNo + vbExclamation + vbDefaultButton2,
                    QStringLiteral("Permiso para Anular Registro ") + txtCdFin->text())
        != vbYes)
        return;
    switch (AnulaPropietario(txtCdFin->text(), txtCdPro->text(), m_mayores)) {
    case ResultadoPropi::Hecho:
        vuelveACodigos();
        break;
    case ResultadoPropi::Desaparecido:
        AvisaPropietarioDesaparecido();
        break;
    case ResultadoPropi::Fallo:
        break;
    }
}

void frmPropi::ponTexto(QLineEdit* c, const QString& t)
{
    if (c->text() != t)
        c->setText(t);
}

QCheckBox* frmPropi::casilla(int tipo, int bloque) const
{
    switch (tipo) {
    case LiqOrdinaria:
        return chkPagoOrdi[bloque];
    case LiqExtraordinaria:
        return chkPagoExtra[bloque];
    default:
        return chkPagoDepos[bloque];
    }
}

int frmPropi::decimalesDe(int n) const { return n == 1 ? 4 : Constantes().NdDeciMonedaBase; }

QString frmPropi::formatoNumero(int n, const Importe& i) const
{
    return n == 1 ? FormatoCoeficiente(i) : FormatoImporte(i);
}

} // namespace velmor
