// frmCuentaAdo: the window's construction, the code typed level by level under its ledger
// title, the record shown, the labels of the accounts, the section and the tax id, and the
// tax-id window.
#include "ledger/frmCuentaAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/FunFicherosConta.h"
#include "ledger/frmCuentaAdoComun.h"
#include "masters/FunFicherosGenerales.h"
#include "masters/frmDatNifAdo.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace velmor
{

namespace
{

// Only a capital "S" counts as yes; an empty field, "s" or "N" gives false, so a flag left empty
// closes whatever depends on it.
bool siEs(const QString& v) { return v == QLatin1String("S"); }

} // namespace

// Builds the window in a fixed order: the code box, the six tabs with their boxes, the signals,
// and last carga(0) and the labels. Later parts lean on earlier ones, since several boxes copy the
// width of one already made and the amortization labels are placed from the edge of their box.
frmCuentaAdo::frmCuentaAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmCuentaAdo"), QStringLiteral("Mantenimiento Fichero CUENTA"), parent)
{
    const ConstantesDalVex& k = Constantes();
    // Positions and sizes are given in twips, 1440 to the inch, and turned into pixels for this
    // window.
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    auto etiqueta = [&](const QString& t, QWidget* padre, const QRect& g, const QString& nombre = {}) {
        auto* l = new QLabel(t, padre);
        l->setGeometry(g);
        if (!nombre.isEmpty())
            l->setObjectName(nombre);
        return l;
    };
    // A length of 0 sets no character limit. With valor true the box is registered through
    // anadeValor as an editable value; with false it only displays, so it is made read-only and
    // isn't registered.
    auto caja = [&](QWidget* padre, const QRect& g, const QString& nombre, int largo, bool valor = true) {
        auto* t = new QLineEdit(padre);
        t->setObjectName(nombre);
        t->setGeometry(g);
        if (largo > 0)
            t->setMaxLength(largo);
        if (valor)
            anadeValor(t);
        else
            t->setReadOnly(true);
        return t;
    };
    disena(9800, 1000, 4700);
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    frameCodigo->setTitle(QStringLiteral("  Codigo de la Cuenta"));
    etiqueta(QStringLiteral("Cuenta"), frameCodigo, r(120, 330, 700, 285));
    const QFontMetrics fm(font());
    // qMax keeps the length limit at 1 or more, even if the configured code length is 0.
    QLineEdit* cd = anadeCodigo(r(840, 300, 1800, 315), qMax(1, int(k.LongCdCt)));
    cd->setToolTip(QStringLiteral("Código Cuenta "));
    // Wide enough for LongCdCt letters "m" plus 8 pixels for the margins, but never narrower than
    // the width given in twips above.
    cd->setFixedWidth(qMax(cd->width(), fm.horizontalAdvance(QString(k.LongCdCt, QLatin1Char('m'))) + 8));
    lblTxTi = etiqueta({}, frameCodigo, r(3000, 330, 5200, 285), QStringLiteral("lblTxTi"));
    lblActPas = etiqueta({}, frameCodigo, r(8300, 330, 300, 285), QStringLiteral("lblActPas"));
    lblTerBan = etiqueta({}, frameCodigo, r(8700, 330, 300, 285), QStringLiteral("lblTerBan"));

    frameDatos1->setTitle(QString());
    sstDatos = new QTabWidget(frameDatos1);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    sstDatos->setGeometry(r(60, 120, 9680, 4500));
    QWidget* pag[6];
    const char* titulos[] = { "Datos Generales", "Datos Fiscales", "Datos Banco y CCC", "Claves Agrupamiento",
        "Condiciones o Notas", "Datos Amortización" };
    for (int i = 0; i < 6; ++i) {
        pag[i] = new QWidget;
        sstDatos->addTab(pag[i], QString::fromUtf8(titulos[i]));
    }
    // The six tabs side by side, without scroll arrows: the window widens for them.
    if (const int falta = sstDatos->tabBar()->sizeHint().width() + 4 - sstDatos->width(); falta > 0) {
        // The missing pixels go back to twips because disena and r work in them. At 96 dpi, 10
        // missing pixels are 10 * 1440 / 96 = 150 twips. Rounding up keeps the tab bar from ending
        // a pixel short, and the window and the tab widget grow by the same amount.
        const int twips = int(std::ceil(falta * 1440.0 / logicalDpiX()));
        disena(9800 + twips, 1000, 4700);
        sstDatos->setGeometry(r(60, 120, 9680 + twips, 4500));
    }

    // Tab 0
    etiqueta(QStringLiteral("Titulo Cuenta"), pag[0], r(120, 230, 2600, 285));
    txtTxCt = caja(pag[0], r(2800, 200, 6000, 315), QStringLiteral("txtTxCt"), qMax(1, int(k.LongTxCt)));
    etiqueta(QStringLiteral("Titulo en Nif"), pag[0], r(120, 1530, 2600, 285));
    lblTxNif = etiqueta({}, pag[0], r(2800, 1530, 6500, 285), QStringLiteral("lblTxNif"));
    auto* marcoProh = new QGroupBox(pag[0]);
    marcoProh->setGeometry(r(120, 2100, 9200, 800));
    txtSiNoMovtosProh = caja(marcoProh, r(120, 300, 550, 315), QStringLiteral("txtSiNoMovtosProh"), 1);
    lblSiNoMovtosProh = etiqueta(QStringLiteral("¿MOVTOS PROHIBIDOS? ") + QStringLiteral("(Si = S, los Movtos iran a la Cuenta ")
            + VlrIniCtaMovtosProhibidos(QStringLiteral("G")) + QStringLiteral(")"),
        marcoProh, r(800, 330, 8300, 285), QStringLiteral("lblSiNoMovtosProh"));
    etiqueta(QStringLiteral("Contrapartida más Utilizada"), pag[0], r(120, 730, 2600, 285));
    txtCtaSgte = caja(pag[0], r(2800, 700, 1800, 315), QStringLiteral("txtCtaSgte"), qMax(1, int(k.LongCdCt)));
    txtCtaSgte->setFixedWidth(cd->width());
    lblTxCtaSgte = etiqueta({}, pag[0], r(4900, 730, 4500, 285), QStringLiteral("lblTxCtaSgte"));
    etiqueta(QStringLiteral("SOLO en 'Introducción Iva Simple'"), pag[0], r(4900, 1030, 4500, 285), QStringLiteral("lbl_0"));

    // Tab 1
    auto* fiscal = new QGroupBox(QStringLiteral("   Datos Fiscales  "), pag[1]);
    fiscal->setObjectName(QStringLiteral("FrameFiscal"));
    fiscal->setGeometry(r(60, 60, 9400, 3300));
    etiqueta(QStringLiteral("Pais"), fiscal, r(120, 330, 1300, 285));
    // The three parts of the tax-id key sit at 1, 2 and 3, the same numbers as the code boxes of
    // the tax-id window, so cmdDatNif_Click can copy them index by index.
    txtNif[1] = caja(fiscal, r(1500, 300, 700, 315), QStringLiteral("txtNif_1"), 3);
    lblTxPais = etiqueta({}, fiscal, r(2300, 330, 2500, 285), QStringLiteral("lblTxPais"));
    etiqueta(QStringLiteral("DNI/CIF"), fiscal, r(120, 730, 1300, 285));
    txtNif[2] = caja(fiscal, r(1500, 700, 2600, 315), QStringLiteral("txtNif_2"), 16);
    txtNif[2]->setFixedWidth(fm.horizontalAdvance(QString(16, QLatin1Char('m'))));
    etiqueta(QStringLiteral("Cód.Dirección"), fiscal, r(120, 1130, 1300, 285));
    txtNif[3] = caja(fiscal, r(1500, 1100, 700, 315), QStringLiteral("txtNif_3"), 3);
    cmdDatNif = new QPushButton(QStringLiteral("Mnto. DNI/CIF"), fiscal);
    cmdDatNif->setObjectName(QStringLiteral("cmdDatNif"));
    cmdDatNif->setToolTip(QStringLiteral("Acceso Directo Mantenimiento Datos Nif"));
    cmdDatNif->setGeometry(r(6500, 1050, 2000, 400));
    etiqueta(QStringLiteral("Nombre"), fiscal, r(120, 1530, 1300, 285));
    // From here to the province, the boxes only display the directory row that muestraDirectorio
    // finds for the key above; the user edits that data in the tax-id window.
    txtTxNif = caja(fiscal, r(1500, 1500, 7200, 315), QStringLiteral("txtTxNif"), 0, false);
    etiqueta(QStringLiteral("Dirección"), fiscal, r(120, 1930, 1300, 285));
    txtDirec = caja(fiscal, r(1500, 1900, 7200, 315), QStringLiteral("txtDirec"), 0, false);
    etiqueta(QStringLiteral("Municipio"), fiscal, r(120, 2330, 1300, 285));
    txtCdMuni = caja(fiscal, r(1500, 2300, 900, 315), QStringLiteral("txtCdMuni"), 0, false);
    txtTxMuni = caja(fiscal, r(2500, 2300, 6200, 315), QStringLiteral("txtTxMuni"), 0, false);
    etiqueta(QStringLiteral("Provincia"), fiscal, r(120, 2730, 1300, 285));
    txtCdProvi = caja(fiscal, r(1500, 2700, 900, 315), QStringLiteral("txtCdProvi"), 0, false);
    txtTxProvi = caja(fiscal, r(2500, 2700, 6200, 315), QStringLiteral("txtTxProvi"), 0, false);
    etiqueta(QStringLiteral("Titulo Cuenta"), pag[1], r(120, 3530, 1300, 285));
    lblTxCt = etiqueta({}, pag[1], r(1500, 3530, 7200, 285), QStringLiteral("lblTxCt"));
    // Keeps the name on the first tab equal to this box. It also runs during a load, because it
    // doesn't look at CargandoDatos.
    connect(txtTxNif, &QLineEdit::textChanged, lblTxNif, &QLabel::setText);
    connect(cmdDatNif, &QPushButton::clicked, this, &frmCuentaAdo::cmdDatNif_Click);

    // Tab 2
    auto* banco = new QGroupBox(QStringLiteral("   Datos Bancarios   "), pag[2]);
    banco->setObjectName(QStringLiteral("FrameBanco"));
    banco->setGeometry(r(60, 60, 9400, 2800));
    etiqueta(QStringLiteral("Nombre del Banco"), banco, r(120, 330, 2300, 285));
    txtBanco = caja(banco, r(2500, 300, 6000, 315), QStringLiteral("txtBanco"), 40);
    etiqueta(QStringLiteral("Dirección Agencia"), banco, r(120, 730, 2300, 285));
    txtDirAge = caja(banco, r(2500, 700, 6000, 315), QStringLiteral("txtDirAge"), 40);
    etiqueta(QStringLiteral("Población Agencia"), banco, r(120, 1130, 2300, 285));
    txtPobBco = caja(banco, r(2500, 1100, 6000, 315), QStringLiteral("txtPobBco"), 40);
    etiqueta(QStringLiteral("Código Cuenta Cliente"), banco, r(120, 1630, 2300, 285));
    etiqueta(QStringLiteral("(Es decir, el CCC)"), banco, r(120, 1930, 2300, 285));
    const int anchos[] = { 4, 4, 2, 10 };
    // The bank code boxes are laid out in pixels from the left edge of the boxes above, because
    // their widths come from the font and not from twips.
    int x = txtPobBco->x();
    for (int i = 0; i < 4; ++i) {
        txtCCC[i] = caja(banco, QRect(), QStringLiteral("txtCCC_%1").arg(i), anchos[i]);
        const int w = fm.horizontalAdvance(QString(anchos[i], i == 2 ? QLatin1Char('W') : QLatin1Char('m'))) + 8;
        // r is used here only to convert single measures: the top comes from one call and the
        // height from another, with the unused arguments at 0.
        txtCCC[i]->setGeometry(x, r(0, 1600, 0, 0).y(), w, r(0, 0, 0, 315).height());
        x += w + r(50, 0, 0, 0).x();
    }

    // Tab 3
    for (int i = 0; i < 20; ++i) {
        // Two columns of ten rows: key 13 goes to the second column, at x 4800, and to row 3, at y
        // 150 + 3 * 400 = 1350.
        const int cx = i < 10 ? 120 : 4800;
        const int cy = 150 + (i % 10) * 400;
        // Object names start at lbl_1 because lbl_0 is already taken by a label on the first tab.
        etiqueta(dosCifras(i), pag[3], r(cx, cy + 30, 350, 285), QStringLiteral("lbl_%1").arg(i + 1));
        txtClv[i] = caja(pag[3], r(cx + 400, cy, 600, 315), QStringLiteral("txtClv_%1").arg(i), 2);
        txtClv[i]->setFixedWidth(fm.horizontalAdvance(QStringLiteral("WWW")) + 8);
        lblTxClave[i] = etiqueta({}, pag[3], r(cx + 1150, cy + 30, 3400, 285), QStringLiteral("lblTxClave_%1").arg(i));
    }

    // Tab 4
    txtNotasBanco = new QPlainTextEdit(pag[4]);
    txtNotasBanco->setObjectName(QStringLiteral("txtNotasBanco"));
    txtNotasBanco->setGeometry(r(120, 120, 9300, 3700));
    anadeValor(txtNotasBanco);
    // Texts put in by a load must not count as edits by the user, so the change is marked only
    // while CargandoDatos is false. The combo box of the amortization type follows the same rule.
    connect(txtNotasBanco, &QPlainTextEdit::textChanged, this, [this] {
        if (!CargandoDatos)
            MarcaCambios();
    });

    // Tab 5
    etiqueta(QStringLiteral("Cuenta Fondo Amortización"), pag[5], r(120, 330, 2700, 285));
    txtFondoAmor = caja(pag[5], r(2900, 300, 1800, 315), QStringLiteral("txtFondoAmor"), qMax(1, int(k.LongCdCt)));
    txtFondoAmor->setFixedWidth(txtCtaSgte->width());
    // Taken after the width of the box is fixed, so that the names start just to its right
    // whatever the font. The nombre helper creates each label at x 0 and then moves it here.
    const int xNombre = txtFondoAmor->geometry().right() + r(50, 0, 0, 0).x();
    auto nombre = [&](const QString& n, int y) {
        auto* l = etiqueta({}, pag[5], r(0, y, 4500, 285), n);
        l->move(xNombre, l->y());
        return l;
    };
    lblFondoAmor = nombre(QStringLiteral("lblFondoAmor"), 330);
    etiqueta(QStringLiteral("Cuenta Gasto Amortización"), pag[5], r(120, 730, 2700, 285));
    txtGastoAmor = caja(pag[5], r(2900, 700, 1800, 315), QStringLiteral("txtGastoAmor"), qMax(1, int(k.LongCdCt)));
    txtGastoAmor->setFixedWidth(txtCtaSgte->width());
    lblGastoAmor = nombre(QStringLiteral("lblGastoAmor"), 730);
    auto* lblCdSeAmor = etiqueta(QStringLiteral("Sección Gasto Amortización"), pag[5], r(120, 1130, 2700, 285), QStringLiteral("lblCdSeAmor"));
    txtCdSeAmor = caja(pag[5], r(2900, 1100, 900, 315), QStringLiteral("txtCdSeAmor"), qMax(1, int(k.LongCdSe)));
    lblTxCdSeAmor = nombre(QStringLiteral("lblTxCdSeAmor"), 1130);
    etiqueta(QStringLiteral("%de Amortización"), pag[5], r(120, 1530, 2700, 285));
    // No character limit is set for the percentage; PonTopeNumero is applied to the box instead.
    txtTpc1DeAmort = caja(pag[5], r(2900, 1500, 1000, 315), QStringLiteral("txtTpc1DeAmort"), 0);
    PonTopeNumero(txtTpc1DeAmort, {});
    txtTpc1DeAmort->setFixedWidth(fm.horizontalAdvance(QString(6, QLatin1Char('m'))) + 8);
    etiqueta(QStringLiteral("Tipo Amortización"), pag[5], r(120, 1930, 2700, 285));
    cmbTipoDeAmort = new QComboBox(pag[5]);
    cmbTipoDeAmort->setObjectName(QStringLiteral("cmbTipoDeAmort"));
    cmbTipoDeAmort->setGeometry(r(2900, 1900, 1000, 315));
    cmbTipoDeAmort->setFixedWidth(txtTpc1DeAmort->width());
    // The first two characters of an item are its code: pantalla() cuts them out and
    // MuestraDatosCuenta finds the item by them. A new item must therefore start with a two-letter
    // code of its own, in capitals.
    cmbTipoDeAmort->addItems({ QStringLiteral("LN       Amortización Lineal"), QStringLiteral("RG       Amortización Regresiva"),
        QStringLiteral("ES       Amortización Especial") });
    // Adding items to an empty combo box selects the first one, so the selection is removed to
    // start with no type. This comes before the connect below and marks no change.
    cmbTipoDeAmort->setCurrentIndex(-1);
    anadeValor(cmbTipoDeAmort);
    connect(cmbTipoDeAmort, &QComboBox::currentIndexChanged, this, [this] {
        if (!CargandoDatos)
            MarcaCambios();
    });
    lblTipoDeAmort = nombre(QStringLiteral("lblTipoDeAmort"), 2330);
    lblTipoDeAmort->setText(kSinTipo);
    // ComoCdSe at 0 means that sections are not used. The section box then stays disabled, which
    // pantalla() passes on as conSeccion false.
    const bool secciones = k.ComoCdSe != 0;
    for (QWidget* w : std::initializer_list<QWidget*> { lblCdSeAmor, txtCdSeAmor, lblTxCdSeAmor })
        w->setEnabled(secciones);

    // Connected only now because adding the first tab already emits currentChanged, when the boxes
    // of the later tabs don't exist yet.
    connect(sstDatos, &QTabWidget::currentChanged, this, &frmCuentaAdo::cambioPestana);
    // Drops every connection from these two buttons to this window before the account's own
    // handlers are attached; otherwise one click would also run the handlers connected earlier.
    // The disconnects must stay ahead of the connects, or they would remove the new ones too.
    disconnect(cmdGraba, &QPushButton::clicked, this, nullptr);
    disconnect(cmdAnula, &QPushButton::clicked, this, nullptr);
    connect(cmdGraba, &QPushButton::clicked, this, &frmCuentaAdo::cmdGraba_Cuenta);
    connect(cmdAnula, &QPushButton::clicked, this, &frmCuentaAdo::cmdAnula_Cuenta);
    // The way the tax-id window is shown is kept in a replaceable function. By default it runs
    // modally, so cmdDatNif_Click goes on only after the window is closed.
    muestraDatNif = [](frmDatNifAdo& d) { d.exec(); };

    carga(0);
    txtCodRgtro(1)->setMaxLength(qMax(1, int(k.LongCdCt)));
    refrescaEtiquetas();
}

// The key is the single field CdCt, which is why the whole account code is found at index 1 in
// texto(1) and txtCodRgtro(1).
FichaTabla frmCuentaAdo::ficha() const
{
    return { Estado().ConexionDalVex, QStringLiteral("Cuenta"), { QStringLiteral("CdCt") }, { QStringLiteral("TxCt") } };
}

QList<Dependencia> frmCuentaAdo::dependencias() const
{
    // Whether the tax id applies is read from its box. It is off when the title doesn't ask for a
    // tax id, and also when the fiscal tab is disabled, since a disabled page disables its
    // children.
    return DependenciasCuenta(pantalla(), txtNif[2]->isEnabled());
}

bool frmCuentaAdo::espana() const { return txtNif[1]->text() == QLatin1String("ES"); }

int frmCuentaAdo::indiceCCC(QWidget* w) const
{
    for (int i = 0; i < 4; ++i)
        if (w == txtCCC[i])
            return i;
    return -1;
}

int frmCuentaAdo::indiceClave(QWidget* w) const
{
    for (int i = 0; i < 20; ++i)
        if (w == txtClv[i])
            return i;
    return -1;
}

// Results run from 1 to 3, like the key parts, and -1 means that the widget is none of them; 0 is
// never returned.
int frmCuentaAdo::indiceNif(QWidget* w) const
{
    for (int i = 1; i <= 3; ++i)
        if (w == txtNif[i])
            return i;
    return -1;
}

// isEnabled also looks at the parents, so this gives false while the whole tab widget is disabled,
// whatever the title allows.
bool frmCuentaAdo::hayClaveHabilitada() const
{
    for (QLineEdit* c : txtClv)
        if (c->isEnabled())
            return true;
    return false;
}

// Takes a copy of the screen without checking or converting anything; the percentage, for one,
// stays as typed text.
PantallaCuenta frmCuentaAdo::pantalla() const
{
    PantallaCuenta p;
    p.cdCt = texto(1);
    p.txCt = txtTxCt->text();
    p.siNoMovtosProh = txtSiNoMovtosProh->text();
    p.ctaSgte = txtCtaSgte->text();
    p.cdPais = txtNif[1]->text();
    p.nif = txtNif[2]->text();
    p.cdDir = txtNif[3]->text();
    p.banco = txtBanco->text();
    p.dirAge = txtDirAge->text();
    p.pobBco = txtPobBco->text();
    // The bank code comes from CCCCompleto and not from the four boxes, which MuestraDatosCuenta
    // leaves empty even when the record has a code.
    p.ccc = CCCCompleto;
    for (int i = 0; i < 20; ++i)
        p.clv[i] = txtClv[i]->text();
    p.notasBanco = txtNotasBanco->toPlainText();
    p.ctaFondoAmor = txtFondoAmor->text();
    p.ctaGastoAmor = txtGastoAmor->text();
    p.cdSeDeAmor = txtCdSeAmor->text();
    p.tpc1DeAmort = txtTpc1DeAmort->text();
    // An item such as "RG       Amortización Regresiva" gives "RG"; with nothing selected the type
    // is an empty string.
    p.tipoDeAmort = cmbTipoDeAmort->currentIndex() >= 0 ? cmbTipoDeAmort->currentText().left(2).toUpper() : QString();
    // These two flags tell apart a field that is empty from one that doesn't apply. conSeccion
    // also becomes false when the amortization tab is disabled, because its boxes are disabled
    // with it.
    p.conAmortizacion = sstDatos->isTabEnabled(5);
    p.conSeccion = txtCdSeAmor->isEnabled();
    return p;
}

// --- Code entry ---

void frmCuentaAdo::tituloDeCodigo(const TituloCuenta& t)
{
    // Opens or closes the tabs that depend on the ledger title. Tabs 0 and 3 are not touched; on
    // tab 3 the keys are enabled one by one in MuestraDatosCuenta.
    sstDatos->setTabEnabled(1, siEs(t.pideNif));
    sstDatos->setTabEnabled(2, siEs(t.pideDtsBco));
    sstDatos->setTabEnabled(4, siEs(t.pideAnexBco));
    sstDatos->setTabEnabled(5, siEs(t.pideAmorti));
}

// Looks up the code typed so far and decides by its length: up to LongTit4 it is a ledger title,
// complete or not, and beyond that a sub-account under the title formed by its first LongTit4
// characters. The result is the labels, the open tabs and which of New and Modify can be used.
void frmCuentaAdo::buscaCodigo(int)
{
    const ConstantesDalVex& k = Constantes();
    QLineEdit* cd = txtCodRgtro(1);
    const QString codigo = cd->text();
    const int L = int(codigo.size());
    // Both buttons are closed first, so each early return below leaves the user unable to edit
    // under a missing or unread title.
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdSalir->setEnabled(true);
    EsNuevo = false;
    // With no more than a title typed there is no sub-account, so the data of the one shown before
    // is removed.
    if (L <= k.LongTit4) {
        lblActPas->clear();
        lblTerBan->clear();
        lblTxNif->clear();
        // A name emptied here is a change, as if the user had emptied it.
        if (!txtTxCt->text().isEmpty())
            MarcaCambios();
        txtTxCt->clear();
        lblTxCt->clear();
    }
    // Only these four lengths name a title. With lengths 1, 2, 3 and 5, for example, a code of 4
    // characters gets the prompt to complete it and no query is made.
    const bool nivel = L == k.LongTit1 || L == k.LongTit2 || L == k.LongTit3 || L == k.LongTit4;
    if (L == 0) {
        lblTxTi->setText(QStringLiteral("Indicar Código Titulo de Mayor"));
        return;
    }
    if (L <= k.LongTit4 && !nivel) {
        lblTxTi->setText(QStringLiteral("Completar Código Titulo de Mayor"));
        return;
    }
    if (nivel) {
        bool ok = false;
        // ok tells a failed read from a title that doesn't exist: a failure shows the database
        // error and leaves the code alone, while a missing title goes on to the message below.
        const auto t = LeeTituloCuenta(codigo, &ok);
        if (!ok) {
            MuestraErrorProducido();
            return;
        }
        if (!t) {
            const QString m = QStringLiteral("Titulo de Mayor Inexistente");
            lblTxTi->setText(m);
            MuestraMensaje(m, vbInformation, m);
            // Only the last character is dropped, so the user goes on from the part typed before
            // it, with the cursor at the end.
            cd->setText(codigo.chopped(1));
            cd->end(false);
            return;
        }
        lblTxTi->setText(t->txTi);
        // The two upper levels leave these labels empty; they are filled from the third level on.
        if (L == k.LongTit3 || L == k.LongTit4) {
            lblActPas->setText(t->actPas);
            lblTerBan->setText(t->terBan);
        }
        if (L == k.LongTit4) {
            m_titulo = t;
            // A bare title is enough to create an account only if the title has codAuto at "S";
            // otherwise the user has to type the sub-account.
            cmdNew->setEnabled(siEs(t->codAuto));
            EsNuevo = true;
            tituloDeCodigo(*t);
        }
        return;
    }
    // A sub-account under its ledger title.
    const QString cdTi = codigo.left(k.LongTit4);
    bool ok = false;
    const auto t = LeeTituloCuenta(cdTi, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    if (!t) {
        const QString m = QStringLiteral("Titulo de Mayor ") + cdTi + QStringLiteral(" Inexistente ... ¿¿¿ PORQUE ???\"");
        lblTxTi->setText(m);
        MuestraMensaje(m, vbInformation, m);
        // Cuts the code to one character less than a full title, so that no sub-account remains
        // under a title that isn't there. With LongTit4 at 4, "43001" becomes "430".
        cd->setText(codigo.left(k.LongTit4 - 1));
        cd->end(false);
        return;
    }
    m_titulo = t;
    lblTxTi->setText(t->txTi);
    lblActPas->setText(t->actPas);
    lblTerBan->setText(t->terBan);
    tituloDeCodigo(*t);
    // Modify is opened if the account exists. If not, its name, contra account and flag are
    // emptied, and New depends on whether the title admits a sub-account of this length. The two
    // buttons are never open together after this method.
    const auto c = LeeCuentaConta(codigo, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    if (c) {
        cmdMod->setEnabled(true);
        txtSiNoMovtosProh->setText(c->siNoMovtosProh);
        txtTxCt->setText(c->txCt);
        txtCtaSgte->setText(c->ctaSgte);
    } else {
        EsNuevo = true;
        txtTxCt->clear();
        txtSiNoMovtosProh->clear();
        txtCtaSgte->clear();
        cmdNew->setEnabled(PermiteNuevaSubcuenta(*t, L));
    }
    lblTxCt->setText(txtTxCt->text());
    refrescaCuenta(txtCtaSgte, lblTxCtaSgte, QStringLiteral("Indicar Contrapartida mas Utilizada"));
    // Saving stays closed while a code is being chosen; MuestraDatosCuenta opens it for a new
    // account.
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(true);
}

void frmCuentaAdo::entraCodigo(int i)
{
    QLineEdit* cd = txtCodRgtro(1);
    const int lt4 = Constantes().LongTit4;
    // Setting a line edit to the text it already holds emits no textChanged, so the code is
    // shortened first and both steps are real changes. With LongTit4 at 4, "43000012" goes to
    // "4300" and back to "43000012".
    if (cd->text().size() > lt4) {
        // The title's step first, so that the tabs follow the title.
        const QString todo = cd->text();
        cd->setText(todo.left(lt4));
        cd->setText(todo);
    }
    MantenimientoFichero::entraCodigo(i);
    ponObjetivo(QStringLiteral("CDCT"));
    sstDatos->setCurrentIndex(0);
}

void frmCuentaAdo::enterEnCodigo(int)
{
    // Enter does what buscaCodigo has opened: New or Modify. With both closed it does nothing.
    if (cmdNew->isEnabled())
        cmdNew_Click();
    else if (cmdMod->isEnabled())
        cmdMod_Click();
}

// Never refuses the edit; for an existing account it only works out m_protegida. Under the old
// plan no account is protected. Otherwise the account is protected if it has altaPorPlan08 set, or
// if it can't be read.
bool frmCuentaAdo::antesDeEditar(bool nuevo)
{
    if (!nuevo) {
        const auto c = LeeCuentaConta(texto(1));
        m_protegida = !EsPlanViejo() && (!c || c->altaPorPlan08);
    }
    return true;
}

void frmCuentaAdo::alEditar(bool nuevo) { MuestraDatosCuenta(nuevo); }

// Fills every tab for editing and then switches the window from choosing a code to editing the
// record. A new account takes the default values, and so does an existing one whose record can't
// be read.
void frmCuentaAdo::MuestraDatosCuenta(bool nueva)
{
    const ConstantesDalVex& k = Constantes();
    const QString codigo = texto(1);
    const auto c = nueva ? std::nullopt : LeeCuentaConta(codigo);
    m_cargada = c;
    m_titulo = LeeTituloCuenta(codigo.left(k.LongTit4));
    // The earlier value is kept and put back later, so a load started inside another doesn't end
    // the outer one's protection against marking changes.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    if (c) {
        txtSiNoMovtosProh->setText(c->siNoMovtosProh);
        txtTxCt->setText(c->txCt);
        txtCtaSgte->setText(c->ctaSgte);
        txtNif[1]->setText(c->cdPais);
        txtNif[2]->setText(c->nif);
        txtNif[3]->setText(c->cdDir);
        txtBanco->setText(c->banco);
        txtDirAge->setText(c->dirAge);
        txtPobBco->setText(c->pobBco);
        CCCCompleto = c->ccc;
        for (int i = 0; i < 20; ++i)
            txtClv[i]->setText(c->clv[i]);
        txtNotasBanco->setPlainText(c->notasBanco);
        // The tab was opened or closed by tituloDeCodigo when the code was looked up, so the title
        // decides whether the amortization data is loaded.
        if (sstDatos->isTabEnabled(5)) {
            txtFondoAmor->setText(c->ctaFondoAmor);
            txtGastoAmor->setText(c->ctaGastoAmor);
            if (k.ComoCdSe != 0)
                txtCdSeAmor->setText(c->cdSeDeAmor);
            txtTpc1DeAmort->setText(c->tpc1DeAmort);
            // Starts from no selection, so a stored type that is empty or matches no item leaves
            // the combo box blank.
            cmbTipoDeAmort->setCurrentIndex(-1);
            for (int i = 0; i < cmbTipoDeAmort->count(); ++i)
                if (!c->tipoDeAmort.isEmpty() && cmbTipoDeAmort->itemText(i).left(2).toUpper() == c->tipoDeAmort) {
                    cmbTipoDeAmort->setCurrentIndex(i);
                    break;
                }
        }
    } else {
        // Defaults of a new account: country "ES", address "000", movements not prohibited and a
        // bank code of 40 blanks. The account name isn't set here, because buscaCodigo has already
        // emptied it for a code that doesn't exist.
        txtNif[1]->setText(QStringLiteral("ES"));
        txtNif[2]->clear();
        txtNif[3]->setText(QStringLiteral("000"));
        txtTxNif->clear();
        txtBanco->clear();
        txtDirAge->clear();
        txtPobBco->clear();
        CCCCompleto = QString(40, QLatin1Char(' '));
        for (QLineEdit* t : txtClv)
            t->clear();
        txtNotasBanco->clear();
        txtFondoAmor->clear();
        txtGastoAmor->clear();
        txtSiNoMovtosProh->setText(QStringLiteral("N"));
        if (txtCdSeAmor->isEnabled())
            txtCdSeAmor->clear();
        txtTpc1DeAmort->setText(FormatoPorcentaje(QString()));
        cmbTipoDeAmort->setCurrentIndex(-1);
    }
    // The four boxes are emptied in both cases; the loaded bank code remains only in CCCCompleto.
    for (QLineEdit* t : txtCCC)
        t->clear();
    CargandoDatos = antes;
    refrescaEtiquetas();
    muestraDirectorio();
    saleTipo();
    // The tabs must be enabled and the first one in front before the focus moves, since a disabled
    // or hidden box can't receive it.
    sstDatos->setEnabled(true);
    sstDatos->setCurrentIndex(0);
    ponFoco(txtTxCt);
    // If the title can't be read, an empty one takes its place, so the lines below need no
    // separate check.
    const TituloCuenta t = m_titulo.value_or(TituloCuenta {});
    txtNif[2]->setEnabled(siEs(t.pideNif));
    for (QWidget* w : std::initializer_list<QWidget*> { txtBanco, txtDirAge, txtPobBco, txtCCC[0], txtCCC[1], txtCCC[2], txtCCC[3] })
        w->setEnabled(siEs(t.pideDtsBco));
    for (int i = 0; i < 20; ++i)
        txtClv[i]->setEnabled(ClavePermitida(t, i));
    // Records whether the title has at least one row in TxPorTi; the row's content isn't needed,
    // so the query asks for a constant.
    m_hayTxPorTi = ValorUnico(Estado().ConexionDalVex,
        QStringLiteral("SELECT 1 FROM ") + Estado().ConexionDalVex.tabla(QStringLiteral("TxPorTi")) + QStringLiteral(" WHERE CdTi = ?"),
        { t.cdTi })
                       .isValid();
    ponObjetivo(QString());
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    // A new account can be saved from the start; for an existing one the button begins closed.
    cmdGraba->setEnabled(nueva);
    cmdUndo->setEnabled(true);
    cmdSalir->setEnabled(true);
    // The code is locked during the edit, so the key can't move away from the data loaded for it.
    frameCodigo->setEnabled(false);
}

// Whatever widget has the focus at that moment, which can be null if none in the application has
// it.
QWidget* frmCuentaAdo::focoUndo() const { return QApplication::focusWidget(); }

// --- Labels ---

void frmCuentaAdo::refrescaCuenta(QLineEdit* caja, QLabel* etiqueta, const QString& vacia)
{
    if (caja->text().isEmpty()) {
        etiqueta->setText(vacia);
        return;
    }
    // An empty box shows the prompt given by the caller; a code without an account shows the
    // "Inexistente" text, so the label always says something.
    etiqueta->setText(NombreCuentaConta(caja->text()).value_or(QStringLiteral("Cuenta Inexistente")));
}

void frmCuentaAdo::refrescaSeccion()
{
    if (txtCdSeAmor->text().isEmpty()) {
        lblTxCdSeAmor->setText(Constantes().ComoCdSe == 0 ? QStringLiteral("No se usan las Secciones")
                                                          : QStringLiteral("Indicar Sección Gasto Amortización"));
        return;
    }
    const auto s = LeeSeccion(txtCdSeAmor->text());
    // The section must have been read and also be flagged as existing; either one failing gives
    // the same text.
    lblTxCdSeAmor->setText(s && s->existe ? s->nombre.toString() : QStringLiteral("Sección Inexistente"));
}

// Works out the labels again from the boxes and not from the record, so it suits loaded and typed
// values alike. lblTxNif is left out because it follows its box by signal.
void frmCuentaAdo::refrescaEtiquetas()
{
    lblTxCt->setText(txtTxCt->text());
    refrescaCuenta(txtCtaSgte, lblTxCtaSgte, QStringLiteral("Indicar Contrapartida mas Utilizada"));
    refrescaCuenta(txtFondoAmor, lblFondoAmor, QStringLiteral("Indicar Cuenta Fondo Amortización"));
    refrescaCuenta(txtGastoAmor, lblGastoAmor, QStringLiteral("Indicar Cuenta Gasto Amortización"));
    refrescaSeccion();
}

void frmCuentaAdo::muestraDirectorio()
{
    // The directory row is found by country, tax id and address code together; changing any of the
    // three can lead to another row or to none.
    const auto v = LeeFicha(FichaDatNif(), { txtNif[1]->text(), txtNif[2]->text(), txtNif[3]->text() });
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    if (!v) {
        // An empty name is also how cambioNif knows that no usable row was found, so these boxes
        // can't keep the previous data.
        for (QLineEdit* t : { txtTxNif, txtDirec, txtCdMuni, txtTxMuni, txtCdProvi, txtTxProvi })
            t->clear();
        lblTxPais->clear();
        CargandoDatos = antes;
        return;
    }
    auto s = [&](int i) { return v->value(i).isNull() ? QString() : v->value(i).toString(); };
    txtTxNif->setText(s(1));
    txtDirec->setText(s(3));
    txtCdProvi->setText(s(4));
    txtCdMuni->setText(s(6));
    const QString pais = txtNif[1]->text();
    const auto provi = LeeProvincia(pais, s(4));
    // The name in the province table comes first; the text stored in the directory row is used
    // only when the code isn't found there.
    txtTxProvi->setText(provi && provi->existe ? provi->nombre.toString() : s(5));
    const auto munis = MunicipiosDeCodigo(pais, s(4), s(6));
    // The table's name is used only if the code gives exactly one municipality. With none or
    // several, the text of the directory row is shown.
    txtTxMuni->setText(munis.size() == 1 ? munis.first().txMuni : s(7));
    CargandoDatos = antes;
}

void frmCuentaAdo::cambioNif(int n)
{
    MarcaCambios();
    muestraDirectorio();
    // The wider search is made only when the tax id itself changed, it isn't empty, the country is
    // blank and no name was found. With "ES" in the country box, an unknown tax id ends here.
    if (n != 2 || !txtTxNif->text().isEmpty() || !txtNif[1]->text().isEmpty() || txtNif[2]->text().isEmpty())
        return;
    // A tax id of the directory in another country: its first row by key.
    if (const auto r = PrimerDatNif(txtNif[2]->text())) {
        txtNif[1]->setText(r->first);
        txtNif[3]->setText(r->second);
    }
}

// --- Tax-id window ---

void frmCuentaAdo::cmdDatNif_Click()
{
    {
        // The inner block destroys the window before the focus returns to this one.
        frmDatNifAdo d(this);
        d.VengoDeFrmCuenta = true;
        d.NombreCuenta = txtTxCt->text();
        for (int i = 1; i <= 3; ++i)
            d.txtCodRgtro(i)->setText(txtNif[i]->text());
        // With no function set, the window is prepared but not shown, and the rest runs just the
        // same.
        if (muestraDatNif)
            muestraDatNif(d);
    }
    ponFoco(txtNif[3]);
    // The directory may have been edited in that window, so its data is read again. Passing 3
    // refreshes the boxes without the search by country, which is made only for 2; the account is
    // marked as changed in any case.
    cambioNif(3);
}

} // namespace velmor
