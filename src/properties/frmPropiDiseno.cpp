// Layout of the owner window: the code frame, the command buttons and the five
// tabs with their frames and boxes.

#include "core/FunTeclas.h"
#include "properties/FilaRotulada.h"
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
    // The limit applies to text set by the program as well as to typing, and longer text is cut.
    // It must therefore fit whatever the box has to show.
    c->setMaxLength(largo);
    return c;
}

// Builds the object names of numbered widgets: "txtNif" and 2 give "txtNif2".
QString conIndice(const char* nombre, int i) { return QLatin1String(nombre) + QString::number(i); }

QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda)
{
    auto* b = new QPushButton(padre->style()->standardIcon(icono), QString(), padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    // In a dialog, push buttons are by default candidates to be pressed by Enter. This takes them
    // out, since here Enter moves from box to box.
    b->setAutoDefault(false);
    return b;
}

// A box that shows numbers in a format that may exceed what can be typed in it: its
// key handling keeps to its cap.
QLineEdit* cajaNumero(QWidget* padre, const QString& nombre, TopeNumero tope)
{
    // The length is left at Qt's own default maximum and the real cap is kept apart, for teclaCaja
    // to pass to the key filter. An amount typed as 12345678 and shown as 12.345.678 takes 10
    // characters, which a maximum of 8 would cut.
    auto* c = caja(padre, nombre, 32767);
    PonTopeNumero(c, tope);
    return c;
}

QGroupBox* marco(QWidget* padre, const QString& nombre, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    return g;
}

// The boxes of a numbered block: name and block number, maximum length.
struct CajaBloque {
    // The address of the member that will point to the box, so that creaCajas can fill the arrays
    // of the window from a table.
    QLineEdit** caja;
    const char* nombre;
    int largo;
};
void creaCajas(QWidget* padre, int i, std::initializer_list<CajaBloque> cajas)
{
    for (const CajaBloque& c : cajas)
        *c.caja = caja(padre, conIndice(c.nombre, i), c.largo);
}

} // namespace

// Creates every widget once, registers the boxes for the shared event and change handling, and
// connects the commands at the end. Everything hangs from the window or one of its frames, so Qt
// deletes it with the window.
void frmPropi::construye()
{
    frameCodigo = marco(this, QStringLiteral("frameCodigo"), QStringLiteral("  Código de la Finca y del Propietario "));
    txtCdFin = caja(frameCodigo, QStringLiteral("txtCdFin"), 3);
    txtCdPro = caja(frameCodigo, QStringLiteral("txtCdPro"), 3);
    // Numbered widgets count from 1 and leave slot 0 of their arrays null; code that walks them
    // has to start at 1.
    for (int i = 1; i <= 2; ++i) {
        lblTxCt[i] = new QLabel(frameCodigo);
        lblTxCt[i]->setObjectName(conIndice("lblTxCt", i));
    }
    auto* gc = new QGridLayout(frameCodigo);
    FilaRotulada(gc, 0, QStringLiteral("Finca"), txtCdFin);
    gc->addWidget(lblTxCt[1], 0, 2);
    FilaRotulada(gc, 1, QStringLiteral("Propietario"), txtCdPro);
    gc->addWidget(lblTxCt[2], 1, 2);
    gc->setColumnStretch(2, 1);
    // Registered after both labels exist, because a change of either code writes in them.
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
    // It stays off until a box with a search receives the focus and ponBusca turns it on.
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
        // None applies before the codes are known; the code entry steps enable Modify or New.
        b->setEnabled(false);
    }

    sstDatos = new QTabWidget(this);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    // The order is part of the navigation: avanza goes to tabs by index, counting on blocks 1 to 3
    // being tabs 0 to 2 and the notes being tab 4. Moving a tab means changing avanza as well.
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

    // Connected after the tabs were added, because adding the first one already changes the
    // current tab from none to 0 and would run pestanaElegida on a window still half built.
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

// Builds the page of one address block. Blocks 1 and 2 also get the bank data, the payment boxes
// and the receipt place; in block 3 those do not exist, and their arrays have no slot for it.
QWidget* frmPropi::construyeBloque(int i)
{
    // The page has no parent yet; adding it to the tab widget gives it one.
    auto* pagina = new QWidget;
    frameDireccion[i] = marco(pagina, conIndice("frameDireccion", i), QStringLiteral("   Dirección  "));
    QGroupBox* d = frameDireccion[i];
    // Boxes created together also follow one another with the Tab key, as Qt's default order is
    // that of creation. Enter has its own order, set in avanza.
    creaCajas(d, i,
        { { &txtTxNif[i], "txtTxNif", 50 }, { &txtDirec[i], "txtDirec", 50 }, { &txtCdProvi[i], "txtCdProvi", 3 },
            { &txtTxProvi[i], "txtTxProvi", 50 }, { &txtCdMuni[i], "txtCdMuni", 5 },
            { &txtTxMuni[i], "txtTxMuni", 50 } });
    lblTxPais[i] = new QLabel(d);
    lblTxPais[i]->setObjectName(conIndice("lblTxPais", i));
    auto* gd = new QGridLayout(d);
    FilaRotulada(gd, 0, QStringLiteral("Nombre"), txtTxNif[i], 2);
    FilaRotulada(gd, 1, QStringLiteral("Dirección"), txtDirec[i], 2);
    // Drawn in the order Enter walks them: the province, then the town.
    FilaRotulada(gd, 2, QStringLiteral("Provincia"), txtCdProvi[i]);
    gd->addWidget(txtTxProvi[i], 2, 2);
    FilaRotulada(gd, 3, QStringLiteral("Municipio"), txtCdMuni[i]);
    gd->addWidget(txtTxMuni[i], 3, 2);
    gd->addWidget(lblTxPais[i], 4, 1, 1, 2);

    // Frame numbers by block, with an unused 0 in front so that the block number is the index:
    // block 2 has Frame8 for the country and, from the table further down, Frame9 for the other
    // data.
    static const int kMarcoPais[] = { 0, 4, 8, 12 };
    auto* fp = marco(pagina, conIndice("Frame", kMarcoPais[i]), {});
    creaCajas(fp, i, { { &txtCdPais[i], "txtCdPais", 3 }, { &txtNif[i], "txtNif", 16 } });
    auto* gp = new QGridLayout(fp);
    FilaRotulada(gp, 0, QStringLiteral("Pais"), txtCdPais[i]);
    FilaRotulada(gp, 1, QStringLiteral("DNI/CIF"), txtNif[i]);

    static const int kMarcoOtros[] = { 0, 5, 9, 13 };
    auto* fo = marco(pagina, conIndice("Frame", kMarcoOtros[i]), QStringLiteral("   Otros Datos  "));
    creaCajas(fo, i, { { &txtTele[i], "txtTele", 50 }, { &txtDirMail[i], "txtDirMail", 255 } });
    auto* go = new QGridLayout(fo);
    FilaRotulada(go, 0, i < 3 ? QStringLiteral("Telefono ") : QStringLiteral("Telefono"), txtTele[i], 4);
    // This condition also guards the arrays: bank and payment boxes are declared with three slots,
    // so index 3 would write past their end.
    if (i < 3) {
        creaCajas(fo, i,
            { { &txtTituCta[i], "txtTituCta", 40 }, { &txtClv1[i], "txtClv1", 4 }, { &txtClv2[i], "txtClv2", 4 },
                { &txtDC[i], "txtDC", 2 }, { &txtCtaCte[i], "txtCtaCte", 10 },
                { &txtReferBco[i], "txtReferBco", 12 } });
        FilaRotulada(go, 1, QStringLiteral("Titular de la Cuenta"), txtTituCta[i], 4);
        FilaRotulada(go, 2, QStringLiteral("Código Cuenta (CCC)"), txtClv1[i]);
        go->addWidget(txtClv2[i], 2, 2);
        go->addWidget(txtDC[i], 2, 3);
        go->addWidget(txtCtaCte[i], 2, 4);
        FilaRotulada(go, 3, QStringLiteral("Referencia Recibos ante el Banco"), txtReferBco[i], 2);

        auto* fl = marco(fo, conIndice("Frame", i == 1 ? 6 : 10), QStringLiteral(" Paga las Liquidaciones "));
        chkPagoOrdi[i] = new QCheckBox(QStringLiteral(" Ordinarias"), fl);
        chkPagoExtra[i] = new QCheckBox(QStringLiteral(" Extraordinarias"), fl);
        chkPagoDepos[i] = new QCheckBox(QStringLiteral(" De Deposito"), fl);
        chkPagoOrdi[i]->setObjectName(conIndice("chkPagoOrdi", i));
        chkPagoExtra[i]->setObjectName(conIndice("chkPagoExtra", i));
        chkPagoDepos[i]->setObjectName(conIndice("chkPagoDepos", i));
        // The receipt place sits in the payment frame because Enter reaches it from the deposit
        // box.
        txtEnvRb[i] = caja(fl, conIndice("txtEnvRb", i), 2);
        auto* gl = new QGridLayout(fl);
        gl->addWidget(chkPagoOrdi[i], 0, 0);
        gl->addWidget(chkPagoExtra[i], 0, 1);
        gl->addWidget(chkPagoDepos[i], 0, 2);
        auto* envio = new QLabel(QStringLiteral(" Envio Recibos"), fl);
        envio->setBuddy(txtEnvRb[i]);
        gl->addWidget(envio, 0, 3);
        gl->addWidget(txtEnvRb[i], 0, 4);
        go->addWidget(fl, 4, 0, 1, 5);
        for (QCheckBox* c : { chkPagoOrdi[i], chkPagoExtra[i], chkPagoDepos[i] }) {
            registra(c, Tipo::Pago, i);
            // The signal is clicked and not a change of state: setChecked does not raise it, so
            // showing an owner or setting the opposite payer does not come back to clickPago.
            connect(c, &QCheckBox::clicked, this, [this, c] { clickPago(c); });
        }
        // Registered inside the condition, since these boxes exist in blocks 1 and 2 alone. The
        // kind given here decides which keys a box takes and where Enter leads from it.
        for (const auto& [c, t] : { std::pair { txtTituCta[i], Tipo::TituCta }, { txtClv1[i], Tipo::Clv1 },
                 { txtClv2[i], Tipo::Clv2 }, { txtDC[i], Tipo::DC }, { txtCtaCte[i], Tipo::CtaCte },
                 { txtReferBco[i], Tipo::ReferBco }, { txtEnvRb[i], Tipo::EnvRb } })
            registra(c, t, i);
    }
    FilaRotulada(go, 5, QStringLiteral("Dirección correo o Mail ............"), txtDirMail[i], 4);

    // These ten exist in every block. The block number registered with each one is what lets a
    // single handler serve the three pages.
    for (const auto& [c, t] : { std::pair { txtCdPais[i], Tipo::CdPais }, { txtNif[i], Tipo::Nif },
             { txtTxNif[i], Tipo::TxNif }, { txtDirec[i], Tipo::Direc }, { txtCdProvi[i], Tipo::CdProvi },
             { txtTxProvi[i], Tipo::TxProvi }, { txtCdMuni[i], Tipo::CdMuni }, { txtTxMuni[i], Tipo::TxMuni },
             { txtTele[i], Tipo::Tele }, { txtDirMail[i], Tipo::DirMail } })
        registra(c, t, i);

    auto* l = new QGridLayout(pagina);
    l->addWidget(frameDireccion[i], 0, 0);
    l->addWidget(fp, 0, 1);
    l->addWidget(fo, 1, 0, 1, 2);
    return pagina;
}

QString frmPropi::rotuloNumero(int n)
{
    static const char* const kRotulos[] = { "Coef. Participación", "L1 = Prov.Fondos", "L2 = Reser.Legal",
                                            " Deposito Vecino", "Honorarios (Sin Iva)", "Nº Gtos Part." };
    // The labels hold accented letters, so they are read as UTF-8. Box n has its label at n - 1:
    // number 5 takes the fifth, "Honorarios (Sin Iva)". A number outside 1 to 6 gives an empty
    // string.
    return n >= 1 && n <= 6 ? QString::fromUtf8(kRotulos[n - 1]) : QString();
}

// The six number boxes share one array but are built in two frames: 2 to 6 with the amounts and 1,
// the coefficient, with the registry number. All are registered as the same kind, so entering,
// leaving and typing work alike for them.
QWidget* frmPropi::construyeEconomicos()
{
    auto* pagina = new QWidget;
    frameParteProp = marco(pagina, QStringLiteral("frameParteProp"), QStringLiteral(" Para el Cálculo de las Liquidaciones "));
    auto* gp = new QGridLayout(frameParteProp);
    gp->addWidget(new QLabel(QStringLiteral("Titulo Columna"), frameParteProp), 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Parte columna"), frameParteProp), 0, 2);
    for (int n = 1; n <= 8; ++n) {
        txtTxCol[n] = caja(frameParteProp, conIndice("txtTxCol", n), 32);
        // A disabled box takes no focus, so the titles are passed over when moving with the
        // keyboard.
        txtTxCol[n]->setEnabled(false);
        // Shown only: the parts are typed in the column editor.
        txtPaCol[n] = caja(frameParteProp, conIndice("txtPaCol", n), 32767);
        gp->addWidget(new QLabel(QString::number(n), frameParteProp), n, 0);
        gp->addWidget(txtTxCol[n], n, 1);
        gp->addWidget(txtPaCol[n], n, 2);
        // The titles have a kind of their own so that cambioCaja can ignore them, unlike the
        // parts, whose changes pass through marcaCambio.
        registra(txtTxCol[n], Tipo::TxCol, n);
        registra(txtPaCol[n], Tipo::PaCol, n);
    }

    auto* f14 = marco(pagina, QStringLiteral("Frame14"), QStringLiteral(" Importes Añadidos al Pie "));
    auto* g14 = new QGridLayout(f14);
    for (int n = 2; n <= 6; ++n) {
        // An amount's cap leaves out its thousands points, so that they are not cut off;
        // the private expenses are never typed here.
        txtNumero[n] = n == 6 ? caja(f14, conIndice("txtNumero", n), 32767)
                              : cajaNumero(f14, conIndice("txtNumero", n), { .sinMillares = 8 });
        // The caption comes from rotuloNumero, so the window and whatever else names a number box
        // use the same words.
        auto* etiqueta = new QLabel(rotuloNumero(n), f14);
        etiqueta->setBuddy(txtNumero[n]);
        g14->addWidget(etiqueta, n - 2, 0);
        g14->addWidget(txtNumero[n], n - 2, 1);
        // Box 6 is built and registered like the others, so its slot is never null, but it is
        // neither seen nor reached: Tab skips it for being disabled and avanza goes from 5 to the
        // premises.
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
        // Typed text is held to 16 characters by llena, and the same limit applies to what the
        // program shows.
        txtLocal[n] = caja(f1, conIndice("txtLocal", n), 16);
        auto* numero = new QLabel(QString::number(n), f1);
        numero->setBuddy(txtLocal[n]);
        g1->addWidget(numero, n - 1, 0);
        g1->addWidget(txtLocal[n], n - 1, 1);
        registra(txtLocal[n], Tipo::Local, n);
    }

    auto* f2 = marco(pagina, QStringLiteral("Frame2"), QStringLiteral(" Otros Datos "));
    txtNumDeRgtro = caja(f2, QStringLiteral("txtNumDeRgtro"), 16);
    // The coefficient's cap counts characters.
    txtNumero[1] = cajaNumero(f2, QStringLiteral("txtNumero1"), { .caracteres = 8 });
    auto* g2 = new QGridLayout(f2);
    FilaRotulada(g2, 0, QStringLiteral("Numero Registral"), txtNumDeRgtro);
    FilaRotulada(g2, 1, rotuloNumero(1), txtNumero[1]);
    // A single box, so its number is 0 and is not used to find it.
    registra(txtNumDeRgtro, Tipo::NumDeRgtro, 0);
    // As number 1 it gets its own decimals from decimalesDe, which is asked on entry, on leaving
    // and at each key.
    registra(txtNumero[1], Tipo::Numero, 1);

    auto* l = new QGridLayout(pagina);
    // The parts take the whole left side. On the right the frames stand in the order Enter
    // follows: registry number and coefficient, then the amounts, then the premises.
    l->addWidget(frameParteProp, 0, 0, 3, 1);
    l->addWidget(f2, 0, 1);
    l->addWidget(f14, 1, 1);
    l->addWidget(f1, 2, 1);
    return pagina;
}

// Builds the last page, where avanza ends: from note 8 Enter goes to the commands instead of
// another box.
QWidget* frmPropi::construyeObservaciones()
{
    auto* pagina = new QWidget;
    auto* f7 = marco(pagina, QStringLiteral("Frame7"), QStringLiteral(" Observaciones"));
    auto* g = new QGridLayout(f7);
    for (int n = 1; n <= 8; ++n) {
        txtObser[n] = caja(f7, conIndice("txtObser", n), 80);
        auto* rotulo = new QLabel(QStringLiteral("Observa %1").arg(n), f7);
        rotulo->setBuddy(txtObser[n]);
        g->addWidget(rotulo, n - 1, 0);
        g->addWidget(txtObser[n], n - 1, 1);
        // Notes count as changes when typed but not on entry, as entraCaja leaves them out of its
        // change step.
        registra(txtObser[n], Tipo::Obser, n);
    }
    (new QVBoxLayout(pagina))->addWidget(f7);
    return pagina;
}

} // namespace velmor
