// Layout of the property window: code frame, five pages and the two button groups.

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunTablas.h"
#include "core/FunTeclas.h"
#include "properties/FilaRotulada.h"
#include "properties/frmFinca.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace velmor
{

namespace
{

// The parent owns the box and deletes it, so the window can keep plain pointers. The object name
// repeats the member's name, with the index added for arrays: txtPresi[3] is "txtPresi3".
QLineEdit* caja(QWidget* padre, const QString& nombre, const QString& ayuda = {})
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setToolTip(ayuda);
    return c;
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QString& texto = {})
{
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

QGroupBox* marco(QWidget* padre, const QString& nombre, const QString& titulo)
{
    auto* g = new QGroupBox(titulo, padre);
    g->setObjectName(nombre);
    return g;
}

// The icon comes from the parent's style, so the parent must exist already. With auto-default on,
// Enter presses the focused button when the window is a dialog.
QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda,
    const QString& texto = {})
{
    auto* b = new QPushButton(padre->style()->standardIcon(icono), texto, padre);
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    b->setAutoDefault(true);
    return b;
}

// Declared length of a field, or the given one when the table does not say.
int tamano(const QString& tabla, const QString& campo, int porDefecto)
{
    const Base& kum = Estado().DaoBaseKum;
    // Without a valid base the table is not asked at all. Zero or less counts as unknown, so a box
    // does not end up with length 0, which would accept no text.
    const int n = kum.valida() ? TamanoCampo(kum, tabla, campo) : 0;
    return n > 0 ? n : porDefecto;
}

// The width is that of the given number of copies of one letter, plus 12 pixels for frame and
// margins. It is measured with the font the box has at the time of the call, so a later font
// change does not widen it.
void ancho(QLineEdit* c, int letras, QChar letra = u'M')
{
    c->setFixedWidth(c->fontMetrics().horizontalAdvance(QString(letras, letra)) + 12);
}

} // namespace

// Creates every widget before conecta() runs, and must itself run before dimensiona(), which uses
// the same pointers without testing them. The code frame and the buttons stay outside the tabs, so
// they remain in view whichever page is open.
void frmFinca::construye()
{
    frameCodigo = marco(this, QStringLiteral("frameCodigo"), QStringLiteral("  Código de la Finca  "));
    txtCdFin = caja(frameCodigo, QStringLiteral("txtCdFin"), QStringLiteral("Código de la Parcela"));
    (new QHBoxLayout(frameCodigo))->addWidget(txtCdFin);

    sstDatos = new QTabWidget(this);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    // The position in this array is the tab index, and the titles follow the same order. Pages 0
    // to 2 have their own builder; 3 and 4 are simple enough to be filled here.
    QWidget* paginas[5];
    const QStringList titulos { QStringLiteral("Datos Contables y Fiscales"),
        QStringLiteral("Datos Economicos"), QStringLiteral("Otros Servicios"),
        QStringLiteral("Presidente y/o Notas"), QStringLiteral("Observaciones") };
    for (int i = 0; i < 5; ++i) {
        paginas[i] = new QWidget(sstDatos);
        sstDatos->addTab(paginas[i], titulos.at(i));
    }
    // The tabs side by side, without scroll arrows.
    sstDatos->setMinimumWidth(sstDatos->tabBar()->sizeHint().width() + 4);
    construyeCuenta(paginas[0]);
    construyeEconomicos(paginas[1]);
    construyeServicios(paginas[2]);

    Frames[4] = marco(paginas[3], QStringLiteral("Frames4"), QStringLiteral(" Presidente y Notas "));
    auto* gp = new QGridLayout(Frames[4]);
    // The box arrays filled by this kind of loop count from 1, so the index is also the number in
    // the object name and the grid row. Slot 0 is not set here and must not be used.
    for (int i = 1; i <= 8; ++i) {
        txtPresi[i] = caja(Frames[4], QStringLiteral("txtPresi%1").arg(i));
        // The first two boxes have their own meaning and the notes keep the box number, so they
        // run from "Nota 3" to "Nota 8"; there is no "Nota 1".
        const QString rotulo = i == 1 ? QStringLiteral("Presidente")
            : i == 2                  ? QStringLiteral("Telefono")
                                      : QStringLiteral("Nota %1").arg(i);
        gp->addWidget(new QLabel(rotulo, Frames[4]), i, 0);
        gp->addWidget(txtPresi[i], i, 1);
    }
    (new QVBoxLayout(paginas[3]))->addWidget(Frames[4]);

    txtObserva = new QPlainTextEdit(paginas[4]);
    txtObserva->setObjectName(QStringLiteral("txtObserva"));
    // With the bar shown even for a short text, the lines do not wrap again when the text outgrows
    // the box.
    txtObserva->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(paginas[4]))->addWidget(txtObserva);

    auto* l = new QVBoxLayout(this);
    // The alignment keeps the frame at its own width; without it the layout would stretch it
    // across the whole window.
    l->addWidget(frameCodigo, 0, Qt::AlignLeft);
    l->addWidget(sstDatos);
    // The row comes back without a parent, and adding it here is what gives it an owner.
    l->addLayout(construyeBotones());
    // Last on purpose: by now all the boxes and buttons made above exist and can be connected.
    conecta();
}

// Builds the accounting frame over the fiscal one. Of all the boxes on this page only txtCdSe
// starts enabled; the others are filled by the program.
void frmFinca::construyeCuenta(QWidget* pagina)
{
    frameCuenta = marco(pagina, QStringLiteral("frameCuenta"), QStringLiteral("   Datos Contables   "));
    QWidget* f = frameCuenta;
    txtCdSe = caja(f, QStringLiteral("txtCdSe"));
    lblTxSe = etiqueta(f, QStringLiteral("lblTxSe"));
    txtCdCt = caja(f, QStringLiteral("txtCdCt"));
    txtCdCt->setEnabled(false);
    lblTxCt = etiqueta(f, QStringLiteral("lblTxCt"));
    txtBanco = caja(f, QStringLiteral("txtBanco"));
    txtDirAge = caja(f, QStringLiteral("txtDirAge"));
    txtPobBco = caja(f, QStringLiteral("txtPobBco"));
    for (int i = 0; i < 4; ++i)
        txtCCC[i] = caja(f, QStringLiteral("txtCCC%1").arg(i));
    // The bank data are switched off one by one, not through the frame, because txtCdSe and the
    // accounts button in the same frame must stay usable.
    for (QLineEdit* c : { txtBanco, txtDirAge, txtPobBco, txtCCC[0], txtCCC[1], txtCCC[2], txtCCC[3] })
        c->setEnabled(false);
    cmdMntoCuentas = boton(
        f, "cmdMntoCuentas", QStyle::SP_FileDialogDetailedView, QString(), QStringLiteral("Manto. Cuentas"));
    // Six columns: the label in 0, the code in 1 and its description across 2 to 5. The CCC row
    // uses the same grid, with its four boxes in columns 1 to 4 and the button in 5.
    auto* g = new QGridLayout(f);
    FilaRotulada(g, 0, QStringLiteral(" Sección Contable de la Finca:"), txtCdSe);
    g->addWidget(lblTxSe, 0, 2, 1, 4);
    FilaRotulada(g, 1, QStringLiteral("Cuenta"), txtCdCt);
    g->addWidget(lblTxCt, 1, 2, 1, 4);
    FilaRotulada(g, 2, QStringLiteral("Banco"), txtBanco, 5);
    FilaRotulada(g, 3, QStringLiteral("Dirección"), txtDirAge, 5);
    FilaRotulada(g, 4, QStringLiteral("Población"), txtPobBco, 5);
    g->addWidget(new QLabel(QStringLiteral("CCC"), f), 5, 0);
    // txtCCC counts from 0, unlike the other arrays on this page, hence the 1 + i that leaves
    // column 0 to the label.
    for (int i = 0; i < 4; ++i)
        g->addWidget(txtCCC[i], 5, 1 + i);
    g->addWidget(cmdMntoCuentas, 5, 5);

    frameFiscal = marco(pagina, QStringLiteral("frameFiscal"), QStringLiteral("   Datos Fiscales  "));
    // Disabling the frame disables its children too, also those created after this line, so no box
    // below needs its own call. Enabling the frame again would open them all at once.
    frameFiscal->setEnabled(false);
    QWidget* s = frameFiscal;
    // The three parts of one key: country, document and address code. Slot 0 of the same array
    // belongs to another page and is made in construyeEconomicos().
    for (int i = 1; i <= 3; ++i)
        txtNif[i] = caja(s, QStringLiteral("txtNif%1").arg(i));
    lblTxPais = etiqueta(s, QStringLiteral("lblTxPais"));
    txtTxNif = caja(s, QStringLiteral("txtTxNif"));
    txtSeudonimo = caja(s, QStringLiteral("txtSeudonimo"));
    txtDirec = caja(s, QStringLiteral("txtDirec"));
    txtCdProvi = caja(s, QStringLiteral("txtCdProvi"));
    txtTxProvi = caja(s, QStringLiteral("txtTxProvi"));
    txtCdMuni = caja(s, QStringLiteral("txtCdMuni"));
    txtTxMuni = caja(s, QStringLiteral("txtTxMuni"));
    auto* h = new QGridLayout(s);
    FilaRotulada(h, 0, QStringLiteral("Pais"), txtNif[1]);
    h->addWidget(lblTxPais, 0, 2);
    h->addWidget(new QLabel(QStringLiteral("DNI/CIF"), s), 0, 3);
    h->addWidget(txtNif[2], 0, 4);
    h->addWidget(new QLabel(QStringLiteral("Cód.Dirección"), s), 0, 5);
    h->addWidget(txtNif[3], 0, 6);
    FilaRotulada(h, 1, QStringLiteral("Nombre"), txtTxNif, 6);
    // Placed without a label, just under the name and as wide as it.
    h->addWidget(txtSeudonimo, 2, 1, 1, 6);
    FilaRotulada(h, 3, QStringLiteral("Dirección"), txtDirec, 6);
    FilaRotulada(h, 4, QStringLiteral("Municipio"), txtCdMuni);
    h->addWidget(txtTxMuni, 4, 2, 1, 5);
    FilaRotulada(h, 5, QStringLiteral("Provincia"), txtCdProvi);
    h->addWidget(txtTxProvi, 5, 2, 1, 5);

    auto* l = new QVBoxLayout(pagina);
    l->addWidget(frameCuenta);
    l->addWidget(frameFiscal);
}

// The frames are created from 3 down to 0, but their place on the page comes only from the grid at
// the end. Frames[4] and Frames[5] belong to other pages, so an index does not tell the page.
void frmFinca::construyeEconomicos(QWidget* pagina)
{
    Frames[3] = marco(pagina, QStringLiteral("Frames3"),
        QStringLiteral(" Texto Lineas Especiales al Pie de la Liquidación "));
    txtProvFon = caja(Frames[3], QStringLiteral("txtProvFon"));
    txtResLegal = caja(Frames[3], QStringLiteral("txtResLegal"));
    auto* g3 = new QGridLayout(Frames[3]);
    g3->addWidget(new QLabel(QStringLiteral("L 1"), Frames[3]), 0, 0);
    g3->addWidget(txtProvFon, 0, 1);
    g3->addWidget(new QLabel(QStringLiteral("L 2"), Frames[3]), 1, 0);
    g3->addWidget(txtResLegal, 1, 1);

    Frames[2] = marco(pagina, QStringLiteral("Frames2"), QStringLiteral(" Datos Ultima Liquidación  "));
    QWidget* f2 = Frames[2];
    txtFaseLiq = caja(f2, QStringLiteral("txtFaseLiq"),
        QStringLiteral("Fase o Ciclo de Liquidacion de esta finca (FraHonor, Preliq, Liquid y ContaLiq)"));
    txtFaseLiq->setEnabled(false);
    lblFaseLiq = etiqueta(f2, QStringLiteral("lblFaseLiq"), QStringLiteral("Fase Ultima Liquid"));
    // Slots 9 to 11 share the array with the service dates, which take 1 to 8 in
    // construyeServicios(). A loop over all the dates therefore covers two pages.
    txtFechas[9] = caja(f2, QStringLiteral("txtFechas9"),
        QStringLiteral("Fecha Inicio de la Ultima Liquidación (O inicio si Finca Nueva)"));
    txtFechas[10] = caja(f2, QStringLiteral("txtFechas10"),
        QStringLiteral("Fecha Final ultima Liquidacion (Vacio si la Finca es Nueva)"));
    txtFechas[11] = caja(f2, QStringLiteral("txtFechas11"),
        QStringLiteral("Fecha de su Ultima Factura de Honorarios (o Vacio si la Finca es Nueva)"));
    txtNumero[2] = caja(f2, QStringLiteral("txtNumero2"), QStringLiteral("Importe Mensual de Honorarios"));
    // Nine digits typed, the marks not counted.
    PonTopeNumero(txtNumero[2], { .cifras = 9 });
    txtPeriLiq = caja(f2, QStringLiteral("txtPeriLiq"),
        QStringLiteral("M, B, T, C, S o  A según el Periodo de Liquidación de esta Finca"));
    // With tracking on, the box gets mouse move events even when no button is pressed.
    txtPeriLiq->setMouseTracking(true);
    auto* g2 = new QGridLayout(f2);
    // The position in this list is the grid row, so moving an entry moves its line on screen and
    // nothing else.
    const QList<std::pair<QString, QWidget*>> filas2 { { QStringLiteral("Periodo Liquidaciones"),
                                                           txtPeriLiq },
        { QStringLiteral("Honorarios por Mes"), txtNumero[2] },
        { QStringLiteral("Inicio Ultima Liquid"), txtFechas[9] },
        { QStringLiteral("Final Ultima Liquid"), txtFechas[10] },
        { QStringLiteral("Fecha Ultima Fra."), txtFechas[11] } };
    for (int i = 0; i < filas2.size(); ++i) {
        g2->addWidget(new QLabel(filas2.at(i).first, f2), i, 0);
        g2->addWidget(filas2.at(i).second, i, 1);
    }
    // The phase goes below the list, in row 5 while the list has five entries. Its label is a
    // member, unlike the others here, so other methods can reach it.
    g2->addWidget(lblFaseLiq, int(filas2.size()), 0);
    g2->addWidget(txtFaseLiq, int(filas2.size()), 1);

    Frames[1] = marco(pagina, QStringLiteral("Frames1"), QString());
    txtNumero[1] = caja(Frames[1], QStringLiteral("txtNumero1"));
    auto* g1 = new QHBoxLayout(Frames[1]);
    g1->addWidget(new QLabel(QStringLiteral("Nº Propietarios o Locales"), Frames[1]));
    g1->addWidget(txtNumero[1]);

    frameDtsEco = marco(
        pagina, QStringLiteral("frameDtsEco"), QStringLiteral(" Datos para el Calcular las Liquidaciones "));
    QWidget* fe = frameDtsEco;
    // The slots of txtNumero are spread over the frames of this page: 0 is the remittance suffix,
    // 1 the number of owners, 2 the monthly fee and 3 the column count.
    txtNumero[3] = caja(fe, QStringLiteral("txtNumero3"));
    lblNdColsAnte = etiqueta(fe, QStringLiteral("lblNdColsAnte"));
    auto* ge = new QGridLayout(fe);
    FilaRotulada(ge, 0, QStringLiteral("Nº Columnas"), txtNumero[3]);
    ge->addWidget(lblNdColsAnte, 0, 2);
    // Row i holds column i of the settlement: its title across grid columns 0 and 1, its total in
    // 2. Row 0 is taken by the count and row 9 by the notice, so more than eight columns would
    // need the notice moved.
    for (int i = 1; i <= 8; ++i) {
        txtTxCol[i] = caja(fe, QStringLiteral("txtTxCol%1").arg(i));
        txtToCol[i] = caja(fe, QStringLiteral("txtToCol%1").arg(i));
        ge->addWidget(txtTxCol[i], i, 0, 1, 2);
        ge->addWidget(txtToCol[i], i, 2);
    }
    ge->addWidget(
        new QLabel(QStringLiteral("Las columnas se puede aumentar, pero NO disminuir."), fe), 9, 0, 1, 3);

    Frames[0]
        = marco(pagina, QStringLiteral("Frames0"), QStringLiteral("  Identificación Ordenate Remesas  "));
    txtNif[0] = caja(Frames[0], QStringLiteral("txtNif0"));
    // Only the NIF is closed to typing; the suffix beside it stays open.
    txtNif[0]->setEnabled(false);
    txtNumero[0] = caja(Frames[0], QStringLiteral("txtNumero0"));
    auto* g0 = new QHBoxLayout(Frames[0]);
    g0->addWidget(new QLabel(QStringLiteral("NIF"), Frames[0]));
    g0->addWidget(txtNif[0]);
    g0->addWidget(new QLabel(QStringLiteral("Sufijo"), Frames[0]));
    g0->addWidget(txtNumero[0]);

    auto* l = new QGridLayout(pagina);
    l->addWidget(Frames[0], 0, 0);
    l->addWidget(Frames[1], 1, 0);
    l->addWidget(Frames[2], 2, 0);
    l->addWidget(Frames[3], 3, 0);
    // Spans the four rows of the left side, so the column data stand beside all the other frames.
    // A fifth frame on the left would need a longer span.
    l->addWidget(frameDtsEco, 0, 1, 4, 1);
}

void frmFinca::construyeServicios(QWidget* pagina)
{
    Frames[5] = marco(pagina, QStringLiteral("Frames5"), QStringLiteral(" Servicios Contratados "));
    auto* g = new QGridLayout(Frames[5]);
    g->addWidget(new QLabel(QStringLiteral("Descripción del Servicio"), Frames[5]), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Vencimiento"), Frames[5]), 0, 2);
    // The service and the date with the same index form one line, description and expiry.
    for (int i = 1; i <= 8; ++i) {
        txtServi[i] = caja(Frames[5], QStringLiteral("txtServi%1").arg(i));
        txtFechas[i] = caja(Frames[5], QStringLiteral("txtFechas%1").arg(i));
        auto* rotulo = new QLabel(QStringLiteral("Servicio %1").arg(i), Frames[5]);
        // The buddy ties the label to the description, not to the date beside it. The text has no
        // mnemonic, so the link adds no shortcut key.
        rotulo->setBuddy(txtServi[i]);
        g->addWidget(rotulo, i, 0);
        g->addWidget(txtServi[i], i, 1);
        g->addWidget(txtFechas[i], i, 2);
    }
    (new QVBoxLayout(pagina))->addWidget(Frames[5]);
}

// Returns a layout that has no parent yet, which the caller must add to its own. The two frames
// already belong to the window.
QHBoxLayout* frmFinca::construyeBotones()
{
    auto* frameBotones = marco(this, QStringLiteral("frameBotones"), QString());
    cmdUndo = boton(frameBotones, "cmdUndo", QStyle::SP_ArrowBack,
        QStringLiteral("Anula Modificaciones efectuadas en el Registro Actual"));
    cmdAnula
        = boton(frameBotones, "cmdAnula", QStyle::SP_TrashIcon, QStringLiteral("Anula el Registro Actual"));
    cmdGraba = boton(
        frameBotones, "cmdGraba", QStyle::SP_DialogSaveButton, QStringLiteral("Graba El Registro Actual"));
    cmdMod = boton(frameBotones, "cmdMod", QStyle::SP_FileDialogContentsView,
        QStringLiteral("Inicia Modificación datos del Registro"));
    cmdNew = boton(frameBotones, "cmdNew", QStyle::SP_FileIcon,
        QStringLiteral("Inicia  Introducción Datos en el Registro"));
    auto* lb = new QHBoxLayout(frameBotones);
    // The editing buttons start disabled, so until other code enables them no record can be
    // changed from here.
    for (QPushButton* b : { cmdUndo, cmdAnula, cmdGraba, cmdMod, cmdNew }) {
        lb->addWidget(b);
        b->setEnabled(false);
    }
    auto* frameSale = marco(this, QStringLiteral("FrameSaleBusca"), QString());
    cmdMnuMntos = boton(frameSale, "cmdMnuMntos", QStyle::SP_FileDialogDetailedView,
        QStringLiteral("Mantenimiento de Ficheros"));
    cmdSalir = boton(frameSale, "cmdSalir", QStyle::SP_DialogCloseButton,
        QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdBusca = boton(
        frameSale, "cmdBusca", QStyle::SP_FileDialogContentsView, QStringLiteral("Busca el Campo Actual"));
    // Starts disabled like the editing buttons, while its two neighbours can be used from the
    // start.
    cmdBusca->setEnabled(false);
    auto* ls = new QHBoxLayout(frameSale);
    for (QPushButton* b : { cmdMnuMntos, cmdSalir, cmdBusca })
        ls->addWidget(b);
    auto* fila = new QHBoxLayout;
    fila->addWidget(frameSale);
    // The stretch takes the spare width, which keeps one group at each edge.
    fila->addStretch();
    fila->addWidget(frameBotones);
    return fila;
}

// Sets lengths and widths from the tables and the session constants, with a fixed value where they
// give none. Needs construye() to have run.
void frmFinca::dimensiona()
{
    const ConstantesDalVex& k = Constantes();
    // One value serves for both the length and the width, so a code of full length is visible
    // whole.
    const int largoCdFin = tamano(QStringLiteral("Finca"), QStringLiteral("CdFin"), 3);
    txtCdFin->setMaxLength(largoCdFin);
    ancho(txtCdFin, largoCdFin);
    // A constant of 0 means no length is known; passed on as it is, it would leave a box that
    // takes no characters.
    txtCdCt->setMaxLength(k.LongCdCt > 0 ? k.LongCdCt : 12);
    ancho(txtCdCt, txtCdCt->maxLength());
    txtCdSe->setMaxLength(k.LongCdSe > 0 ? k.LongCdSe : 3);
    // Sixteen small m's make a narrower box than the capital used for the codes. Only the width is
    // set here, not a limit on the text.
    ancho(txtNif[2], 16, u'm');
    txtNumero[0]->setMaxLength(3);
    txtNumero[1]->setMaxLength(3);
    // The fee's box has no length of its own: its 9 characters are those typed
    // (tecla), and it shows the whole amount its mask writes. The column count and
    // totals take no input here and show what they hold whole.
    txtPeriLiq->setMaxLength(1);
    txtFaseLiq->setMaxLength(tamano(QStringLiteral("Finca"), QStringLiteral("FaseLiq"), 8));
    // The lengths are asked once, before the loop, and the field numbered 01 speaks for its whole
    // series of eight.
    const int largoTxCol = tamano(QStringLiteral("TxDeCol"), QStringLiteral("TxDeCol"), 32);
    const int largoServi = tamano(QStringLiteral("Finca"), QStringLiteral("Servi01"), 50);
    const int largoPresi = tamano(QStringLiteral("Finca"), QStringLiteral("Presi01"), 50);
    // Eleven is the highest date index, while the other arrays have boxes only up to 8. For i = 9
    // the inner block is skipped and just txtFechas[9] is set; without the test the loop would use
    // boxes that construye() never made.
    for (int i = 1; i <= 11; ++i) {
        if (i <= 8) {
            txtTxCol[i]->setMaxLength(largoTxCol);
            txtServi[i]->setMaxLength(largoServi);
            txtPresi[i]->setMaxLength(largoPresi);
        }
        txtFechas[i]->setMaxLength(10);
    }
    txtProvFon->setMaxLength(tamano(QStringLiteral("Finca"), QStringLiteral("TxProvFon"), 40));
    txtResLegal->setMaxLength(tamano(QStringLiteral("Finca"), QStringLiteral("TxResLegal"), 40));
}

} // namespace velmor
