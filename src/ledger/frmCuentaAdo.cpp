#include "ledger/frmCuentaAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunCCC.h"
#include "core/FunNifCif.h"
#include "core/FunPuesto.h"
#include "core/FunTeclas.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/FunFicherosConta.h"
#include "masters/FunFicherosGenerales.h"
#include "masters/frmDatNifAdo.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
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

const QString kSinTipo = QStringLiteral("Seleccionar Tipo de Amortización");

QString dosCifras(int i) { return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')); }

bool siEs(const QString& v) { return v == QLatin1String("S"); }

int caja(const QString& texto, const QString& titulo, int estilo, int antes, int despues)
{
    return MuestraCaja(SaltosDeLinea(antes) + texto + SaltosDeLinea(despues), estilo, titulo);
}

bool preguntaSiNo(const QString& texto, const QString& titulo, int antes, int despues, int icono = vbQuestion)
{
    return caja(texto, titulo, vbYesNo | icono | vbDefaultButton2, antes, despues) == vbYes;
}

bool todoSeleccionado(const QLineEdit* t) { return t->text().isEmpty() || t->selectedText() == t->text(); }

int codigoTecla(const QString& t) { return t.isEmpty() ? 0 : t.at(0).unicode(); }

QString deCodigo(int r) { return r == 0 ? QString() : QString(QChar(r)); }

PeticionBusca peticion(const Base& b, const QString& tabla, const QString& campos, const QString& orden)
{
    PeticionBusca p;
    p.conexion = b;
    p.tabla = tabla;
    p.campos = campos;
    p.campoOrden = orden;
    return p;
}

} // namespace

frmCuentaAdo::frmCuentaAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmCuentaAdo"), QStringLiteral("Mantenimiento Fichero CUENTA"), parent)
{
    const ConstantesDalVex& k = Constantes();
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    auto etiqueta = [&](const QString& t, QWidget* padre, const QRect& g, const QString& nombre = {}) {
        auto* l = new QLabel(t, padre);
        l->setGeometry(g);
        if (!nombre.isEmpty())
            l->setObjectName(nombre);
        return l;
    };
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
    QLineEdit* cd = anadeCodigo(r(840, 300, 1800, 315), qMax(1, int(k.LongCdCt)));
    cd->setToolTip(QStringLiteral("Código Cuenta "));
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
    int x = txtPobBco->x();
    for (int i = 0; i < 4; ++i) {
        txtCCC[i] = caja(banco, QRect(), QStringLiteral("txtCCC_%1").arg(i), anchos[i]);
        const int w = fm.horizontalAdvance(QString(anchos[i], i == 2 ? QLatin1Char('W') : QLatin1Char('m'))) + 8;
        txtCCC[i]->setGeometry(x, r(0, 1600, 0, 0).y(), w, r(0, 0, 0, 315).height());
        x += w + r(50, 0, 0, 0).x();
    }

    // Tab 3
    for (int i = 0; i < 20; ++i) {
        const int cx = i < 10 ? 120 : 4800;
        const int cy = 150 + (i % 10) * 400;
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
    connect(txtNotasBanco, &QPlainTextEdit::textChanged, this, [this] {
        if (!CargandoDatos)
            MarcaCambios();
    });

    // Tab 5
    etiqueta(QStringLiteral("Cuenta Fondo Amortización"), pag[5], r(120, 330, 2700, 285));
    txtFondoAmor = caja(pag[5], r(2900, 300, 1800, 315), QStringLiteral("txtFondoAmor"), qMax(1, int(k.LongCdCt)));
    txtFondoAmor->setFixedWidth(txtCtaSgte->width());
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
    txtTpc1DeAmort = caja(pag[5], r(2900, 1500, 1000, 315), QStringLiteral("txtTpc1DeAmort"), 0);
    txtTpc1DeAmort->setFixedWidth(fm.horizontalAdvance(QString(6, QLatin1Char('m'))) + 8);
    etiqueta(QStringLiteral("Tipo Amortización"), pag[5], r(120, 1930, 2700, 285));
    cmbTipoDeAmort = new QComboBox(pag[5]);
    cmbTipoDeAmort->setObjectName(QStringLiteral("cmbTipoDeAmort"));
    cmbTipoDeAmort->setGeometry(r(2900, 1900, 4500, 315));
    cmbTipoDeAmort->addItems({ QStringLiteral("LN       Amortización Lineal"), QStringLiteral("RG       Amortización Regresiva"),
        QStringLiteral("ES       Amortización Especial") });
    cmbTipoDeAmort->setCurrentIndex(-1);
    anadeValor(cmbTipoDeAmort);
    connect(cmbTipoDeAmort, &QComboBox::currentIndexChanged, this, [this] {
        if (!CargandoDatos)
            MarcaCambios();
    });
    lblTipoDeAmort = nombre(QStringLiteral("lblTipoDeAmort"), 2330);
    lblTipoDeAmort->setText(kSinTipo);
    const bool secciones = k.ComoCdSe != 0;
    for (QWidget* w : std::initializer_list<QWidget*> { lblCdSeAmor, txtCdSeAmor, lblTxCdSeAmor })
        w->setEnabled(secciones);

    connect(sstDatos, &QTabWidget::currentChanged, this, &frmCuentaAdo::cambioPestana);
    disconnect(cmdGraba, &QPushButton::clicked, this, nullptr);
    disconnect(cmdAnula, &QPushButton::clicked, this, nullptr);
    connect(cmdGraba, &QPushButton::clicked, this, &frmCuentaAdo::cmdGraba_Cuenta);
    connect(cmdAnula, &QPushButton::clicked, this, &frmCuentaAdo::cmdAnula_Cuenta);
    muestraDatNif = [](frmDatNifAdo& d) { d.exec(); };

    carga(0);
    txtCodRgtro(1)->setMaxLength(qMax(1, int(k.LongCdCt)));
    refrescaEtiquetas();
}

FichaTabla frmCuentaAdo::ficha() const
{
    return { Estado().ConexionDalVex, QStringLiteral("Cuenta"), { QStringLiteral("CdCt") }, { QStringLiteral("TxCt") } };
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

int frmCuentaAdo::indiceNif(QWidget* w) const
{
    for (int i = 1; i <= 3; ++i)
        if (w == txtNif[i])
            return i;
    return -1;
}

bool frmCuentaAdo::hayClaveHabilitada() const
{
    for (QLineEdit* c : txtClv)
        if (c->isEnabled())
            return true;
    return false;
}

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
    p.ccc = CCCCompleto;
    for (int i = 0; i < 20; ++i)
        p.clv[i] = txtClv[i]->text();
    p.notasBanco = txtNotasBanco->toPlainText();
    p.ctaFondoAmor = txtFondoAmor->text();
    p.ctaGastoAmor = txtGastoAmor->text();
    p.cdSeDeAmor = txtCdSeAmor->text();
    p.tpc1DeAmort = txtTpc1DeAmort->text();
    p.tipoDeAmort = cmbTipoDeAmort->currentIndex() >= 0 ? cmbTipoDeAmort->currentText().left(2).toUpper() : QString();
    p.conAmortizacion = sstDatos->isTabEnabled(5);
    p.conSeccion = txtCdSeAmor->isEnabled();
    return p;
}

// --- Code entry ---

void frmCuentaAdo::tituloDeCodigo(const TituloCuenta& t)
{
    sstDatos->setTabEnabled(1, siEs(t.pideNif));
    sstDatos->setTabEnabled(2, siEs(t.pideDtsBco));
    sstDatos->setTabEnabled(4, siEs(t.pideAnexBco));
    sstDatos->setTabEnabled(5, siEs(t.pideAmorti));
}

void frmCuentaAdo::buscaCodigo(int)
{
    const ConstantesDalVex& k = Constantes();
    QLineEdit* cd = txtCodRgtro(1);
    const QString codigo = cd->text();
    const int L = int(codigo.size());
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdSalir->setEnabled(true);
    EsNuevo = false;
    if (L <= k.LongTit4) {
        lblActPas->clear();
        lblTerBan->clear();
        lblTxNif->clear();
        txtTxCt->clear();
        lblTxCt->clear();
    }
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
        const auto t = LeeTituloCuenta(codigo, &ok);
        if (!ok) {
            MuestraErrorProducido();
            return;
        }
        if (!t) {
            const QString m = QStringLiteral("Titulo de Mayor Inexistente");
            lblTxTi->setText(m);
            MuestraMensaje(m, vbInformation, m);
            cd->setText(codigo.chopped(1));
            cd->end(false);
            return;
        }
        lblTxTi->setText(t->txTi);
        if (L == k.LongTit3 || L == k.LongTit4) {
            lblActPas->setText(t->actPas);
            lblTerBan->setText(t->terBan);
        }
        if (L == k.LongTit4) {
            m_titulo = t;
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
        cd->setText(codigo.left(k.LongTit4 - 1));
        cd->end(false);
        return;
    }
    m_titulo = t;
    lblTxTi->setText(t->txTi);
    lblActPas->setText(t->actPas);
    lblTerBan->setText(t->terBan);
    tituloDeCodigo(*t);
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
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(true);
}

void frmCuentaAdo::entraCodigo(int i)
{
    QLineEdit* cd = txtCodRgtro(1);
    const int lt4 = Constantes().LongTit4;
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
    if (cmdNew->isEnabled())
        cmdNew_Click();
    else if (cmdMod->isEnabled())
        cmdMod_Click();
}

bool frmCuentaAdo::antesDeEditar(bool nuevo)
{
    if (!nuevo) {
        const auto c = LeeCuentaConta(texto(1));
        m_protegida = !EsPlanViejo() && (!c || c->altaPorPlan08);
    }
    return true;
}

void frmCuentaAdo::alEditar(bool nuevo) { MuestraDatosCuenta(nuevo); }

void frmCuentaAdo::MuestraDatosCuenta(bool nueva)
{
    const ConstantesDalVex& k = Constantes();
    const QString codigo = texto(1);
    const auto c = nueva ? std::nullopt : LeeCuentaConta(codigo);
    m_titulo = LeeTituloCuenta(codigo.left(k.LongTit4));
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
        if (sstDatos->isTabEnabled(5)) {
            txtFondoAmor->setText(c->ctaFondoAmor);
            txtGastoAmor->setText(c->ctaGastoAmor);
            if (k.ComoCdSe != 0)
                txtCdSeAmor->setText(c->cdSeDeAmor);
            txtTpc1DeAmort->setText(c->tpc1DeAmort);
            cmbTipoDeAmort->setCurrentIndex(-1);
            for (int i = 0; i < cmbTipoDeAmort->count(); ++i)
                if (!c->tipoDeAmort.isEmpty() && cmbTipoDeAmort->itemText(i).left(2).toUpper() == c->tipoDeAmort) {
                    cmbTipoDeAmort->setCurrentIndex(i);
                    break;
                }
        }
    } else {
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
        if (propuesta && propuesta->cdCt == codigo) {
            txtTxCt->setText(propuesta->txCt);
            if (!propuesta->nif.isEmpty()) {
                txtNif[1]->setText(propuesta->cdPais);
                txtNif[2]->setText(propuesta->nif);
                txtNif[3]->setText(propuesta->cdDir);
            }
            if (!propuesta->ccc.isEmpty())
                CCCCompleto = propuesta->ccc.leftJustified(40, QLatin1Char(' '), true);
        }
    }
    for (QLineEdit* t : txtCCC)
        t->clear();
    CargandoDatos = antes;
    refrescaEtiquetas();
    muestraDirectorio();
    saleTipo();
    sstDatos->setEnabled(true);
    sstDatos->setCurrentIndex(0);
    ponFoco(txtTxCt);
    const TituloCuenta t = m_titulo.value_or(TituloCuenta {});
    txtNif[2]->setEnabled(siEs(t.pideNif));
    for (QWidget* w : std::initializer_list<QWidget*> { txtBanco, txtDirAge, txtPobBco, txtCCC[0], txtCCC[1], txtCCC[2], txtCCC[3] })
        w->setEnabled(siEs(t.pideDtsBco));
    for (int i = 0; i < 20; ++i)
        txtClv[i]->setEnabled(ClavePermitida(t, i));
    m_hayTxPorTi = ValorUnico(Estado().ConexionDalVex,
        QStringLiteral("SELECT 1 FROM ") + Estado().ConexionDalVex.tabla(QStringLiteral("TxPorTi")) + QStringLiteral(" WHERE CdTi = ?"),
        { t.cdTi })
                       .isValid();
    ponObjetivo(QString());
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdGraba->setEnabled(nueva || !c);
    cmdUndo->setEnabled(true);
    cmdSalir->setEnabled(true);
    frameCodigo->setEnabled(false);
}

QWidget* frmCuentaAdo::focoUndo() const { return QApplication::focusWidget(); }

// --- Labels ---

void frmCuentaAdo::refrescaCuenta(QLineEdit* caja, QLabel* etiqueta, const QString& vacia)
{
    if (caja->text().isEmpty()) {
        etiqueta->setText(vacia);
        return;
    }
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
    lblTxCdSeAmor->setText(s && s->existe ? s->nombre.toString() : QStringLiteral("Sección Inexistente"));
}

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
    const auto v = LeeFicha(FichaDatNif(), { txtNif[1]->text(), txtNif[2]->text(), txtNif[3]->text() });
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    if (!v) {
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
    txtTxProvi->setText(provi && provi->existe ? provi->nombre.toString() : s(5));
    const auto munis = MunicipiosDeCodigo(pais, s(4), s(6));
    txtTxMuni->setText(munis.size() == 1 ? munis.first().txMuni : s(7));
    CargandoDatos = antes;
}

void frmCuentaAdo::cambioNif(int n)
{
    MarcaCambios();
    muestraDirectorio();
    if (n != 2 || !txtTxNif->text().isEmpty() || !txtNif[1]->text().isEmpty() || txtNif[2]->text().isEmpty())
        return;
    // A tax id of the directory in another country: its first row by key.
    if (const auto r = PrimerDatNif(txtNif[2]->text())) {
        txtNif[1]->setText(r->first);
        txtNif[3]->setText(r->second);
    }
}

// --- Value boxes ---

void frmCuentaAdo::cambioValor(QWidget* caja)
{
    if (const int n = indiceNif(caja); n > 0) {
        cambioNif(n);
        return;
    }
    MarcaCambios();
    if (caja == txtTxCt)
        lblTxCt->setText(txtTxCt->text());
    else if (caja == txtCtaSgte)
        refrescaCuenta(txtCtaSgte, lblTxCtaSgte, QStringLiteral("Indicar Contrapartida mas Utilizada"));
    else if (caja == txtFondoAmor)
        refrescaCuenta(txtFondoAmor, lblFondoAmor, QStringLiteral("Indicar Cuenta Fondo Amortización"));
    else if (caja == txtGastoAmor)
        refrescaCuenta(txtGastoAmor, lblGastoAmor, QStringLiteral("Indicar Cuenta Gasto Amortización"));
    else if (caja == txtCdSeAmor)
        refrescaSeccion();
    else if (const int n = indiceCCC(caja); n >= 0)
        CCCCompleto = PonParteCCC(CCCCompleto, n, txtCCC[n]->text(), espana());
}

QString frmCuentaAdo::objetivoDeValor(QWidget* caja) const
{
    if (const int n = indiceNif(caja); n > 0)
        return n == 1 ? QStringLiteral("CdPais") : n == 2 ? QStringLiteral("Nif") : QStringLiteral("CdDir");
    if (caja == txtCtaSgte)
        return QStringLiteral("CTASGTE");
    if (caja == txtFondoAmor)
        return QStringLiteral("CtaFondo");
    if (caja == txtGastoAmor)
        return QStringLiteral("CtaGasto");
    if (caja == txtCdSeAmor)
        return QStringLiteral("CdSe");
    if (const int n = indiceClave(caja); n >= 0 && m_hayTxPorTi)
        return QStringLiteral("txtClv") + dosCifras(n);
    return {};
}

void frmCuentaAdo::entraValor(QWidget* caja)
{
    if (caja == txtTpc1DeAmort)
        rellena(txtTpc1DeAmort, PorcentajeEditable(txtTpc1DeAmort->text()));
    else if (caja == cmbTipoDeAmort)
        m_tipoAlEntrar = cmbTipoDeAmort->currentIndex();
    else if (caja == txtCtaSgte && txtCtaSgte->text().isEmpty())
        lblTxCtaSgte->setText(QStringLiteral("Indicar Contrapartida mas Utilizada"));
    MantenimientoFichero::entraValor(caja);
    if (caja == txtNotasBanco) {
        m_notasAlEntrar = txtNotasBanco->toPlainText();
        txtNotasBanco->moveCursor(QTextCursor::End);
    }
}

void frmCuentaAdo::saleTipo()
{
    if (cmbTipoDeAmort->currentIndex() != m_tipoAlEntrar && frameDatos1->isEnabled() && !CargandoDatos)
        cmdGraba->setEnabled(true);
    m_tipoAlEntrar = cmbTipoDeAmort->currentIndex();
    lblTipoDeAmort->setText(cmbTipoDeAmort->currentIndex() < 0 ? kSinTipo : cmbTipoDeAmort->currentText().mid(9));
}

bool frmCuentaAdo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        if (o == txtTpc1DeAmort && frameDatos1->isEnabled())
            rellena(txtTpc1DeAmort, FormatoPorcentaje(txtTpc1DeAmort->text()));
        else if (o == cmbTipoDeAmort)
            saleTipo();
    }
    return MantenimientoFichero::eventFilter(o, e);
}

QString frmCuentaAdo::tecla(QWidget* caja, const QString& t)
{
    const ConstantesDalVex& k = Constantes();
    const int codigo = codigoTecla(t);
    if (caja == txtCodRgtro(1) || caja == txtFondoAmor || caja == txtGastoAmor) {
        auto* c = static_cast<QLineEdit*>(caja);
        QString texto = c->text();
        const int r = FiltraTeclaCuenta(codigo, texto, todoSeleccionado(c), k.LongTit4, k.LongCdCt);
        if (texto != c->text())
            c->setText(texto);
        return deCodigo(r);
    }
    if (caja == txtCtaSgte) {
        if (txtCtaSgte->text().size() <= k.LongTit4 && !todoSeleccionado(txtCtaSgte))
            return t.front().isDigit() ? t : QString();
        return t.toUpper();
    }
    if (const int n = indiceCCC(caja); n >= 0) {
        if (n == 0 && !espana())
            return t.toUpper();
        if (t.front().isDigit() || (n == 2 && t == QLatin1String("*")))
            return t;
        return {};
    }
    if (const int n = indiceNif(caja); n > 0) {
        auto* c = txtNif[n];
        if (n == 2) {
            if (!espana())
                return t.toUpper();
            return deCodigo(FiltraTeclaNif(codigo, c->text(), c->selectedText()));
        }
        if (c->text().size() >= 3 && !todoSeleccionado(c))
            return {};
        return t.toUpper();
    }
    if (caja == txtCdSeAmor) {
        if (txtCdSeAmor->text().size() >= k.LongCdSe && !todoSeleccionado(txtCdSeAmor))
            return {};
        return t.toUpper();
    }
    if (caja == txtTpc1DeAmort)
        return deCodigo(FiltraTeclaImporte(codigo, txtTpc1DeAmort->text(), 2, todoSeleccionado(txtTpc1DeAmort), false));
    return t.toUpper();
}

void frmCuentaAdo::ponPestana(int i)
{
    if (sstDatos->currentIndex() != i)
        sstDatos->setCurrentIndex(i);
    else
        cambioPestana(i);
}

void frmCuentaAdo::pestanaSiguiente(int desde)
{
    for (int i = desde; i <= 3; ++i)
        if (i == 3 || sstDatos->isTabEnabled(i)) {
            ponPestana(i);
            return;
        }
}

void frmCuentaAdo::enterClave(int n)
{
    for (int i = n + 1; i < 20; ++i)
        if (txtClv[i]->isEnabled()) {
            ponFoco(txtClv[i]);
            return;
        }
    if (sstDatos->isTabEnabled(4))
        ponPestana(4);
    else if (sstDatos->isTabEnabled(5))
        ponPestana(5);
    else
        ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
}

bool frmCuentaAdo::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const QString t = k->text();
    const bool imprimible = !t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (caja == txtNotasBanco) {
        if (enter && (k->modifiers() & Qt::AltModifier)) {
            if (sstDatos->isTabEnabled(5))
                ponPestana(5);
            else
                ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
            return true;
        }
        if (enter) {
            txtNotasBanco->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            if (txtNotasBanco->toPlainText() != m_notasAlEntrar)
                txtNotasBanco->setPlainText(m_notasAlEntrar);
            else
                ponFoco(cmdUndo);
            return true;
        }
        if (imprimible) {
            int c = codigoTecla(t);
            if (FiltraTeclaTexto(c) != 0)
                txtNotasBanco->insertPlainText(QString(QChar(c)));
            return true;
        }
        return false;
    }
    if (caja == cmbTipoDeAmort) {
        switch (k->key()) {
        case Qt::Key_Down:
            cmbTipoDeAmort->setCurrentIndex(qMin(cmbTipoDeAmort->currentIndex() + 1, cmbTipoDeAmort->count() - 1));
            return true;
        case Qt::Key_Up:
            cmbTipoDeAmort->setCurrentIndex(qMax(cmbTipoDeAmort->currentIndex() - 1, 0));
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
            return true;
        case Qt::Key_Delete:
            cmbTipoDeAmort->setCurrentIndex(-1);
            return true;
        default:
            return imprimible || k->key() == Qt::Key_Home || k->key() == Qt::Key_End || k->key() == Qt::Key_PageUp
                || k->key() == Qt::Key_PageDown;
        }
    }
    if (caja == txtSiNoMovtosProh) {
        if (enter) {
            const QString v = txtSiNoMovtosProh->text();
            if (v != QLatin1String("S") && v != QLatin1String("N"))
                return true;
            if (lblTerBan->text() == QLatin1String("T"))
                ponFoco(txtCtaSgte);
            else
                pestanaSiguiente(1);
            return true;
        }
        if (imprimible) {
            const QString u = t.toUpper();
            if (u == QLatin1String("S") || u == QLatin1String("N"))
                txtSiNoMovtosProh->setText(u);
            return true;
        }
        return false;
    }
    if (const int n = indiceCCC(caja); n >= 0 && enter) {
        if (n == 3 || (n == 0 && !espana()))
            ponPestana(3);
        else
            ponFoco(txtCCC[n + 1]);
        return true;
    }
    if (const int n = indiceNif(caja); n > 0 && enter) {
        QLineEdit* c = txtNif[n];
        if (c->text().isEmpty())
            return true;
        if (n == 1) {
            if (HayPais(c->text())) {
                ponFoco(txtNif[2]);
                return true;
            }
            lblTxPais->setText(QStringLiteral("Pais Inexistente"));
            const QString m = QStringLiteral("Pais ") + c->text() + QStringLiteral(" Inexistente");
            if (preguntaSiNo(m + SaltosDeLinea(2) + QStringLiteral("¿Desea darlo de alta?"), m, 5, 4))
                EjecutaMenuMantenimientos(QStringLiteral("mnuPaises"));
            else
                ponFoco(txtNif[2]);
            return true;
        }
        if (n == 2) {
            if (txtNif[1]->text().isEmpty())
                ponFoco(txtNif[1]);
            else if (ControlaNifCif(txtNif[1]->text(), c->text(), HayPais))
                ponFoco(txtNif[3]);
            return true;
        }
        if (LeeFicha(FichaDatNif(), { txtNif[1]->text(), txtNif[2]->text(), txtNif[3]->text() })) {
            pestanaSiguiente(2);
            return true;
        }
        const QString m = QStringLiteral("Registro con Datos Nif Inexistente");
        if (preguntaSiNo(m + SaltosDeLinea(2) + QStringLiteral("¿Desea darlo de alta?"), m, 5, 4))
            cmdDatNif_Click();
        return true;
    }
    return false;
}

void frmCuentaAdo::enterEnValor(QWidget* caja)
{
    if (caja == txtTxCt) {
        if (!txtTxCt->text().isEmpty())
            ponFoco(txtSiNoMovtosProh);
    } else if (caja == txtCtaSgte) {
        pestanaSiguiente(1);
    } else if (caja == txtBanco) {
        ponFoco(txtDirAge);
    } else if (caja == txtDirAge) {
        ponFoco(txtPobBco);
    } else if (caja == txtPobBco) {
        ponFoco(txtCCC[0]);
    } else if (const int n = indiceClave(caja); n >= 0) {
        enterClave(n);
    } else if (caja == txtFondoAmor) {
        ponFoco(txtGastoAmor);
    } else if (caja == txtGastoAmor) {
        ponFoco(txtCdSeAmor->isEnabled() ? txtCdSeAmor : txtTpc1DeAmort);
    } else if (caja == txtCdSeAmor) {
        ponFoco(txtTpc1DeAmort);
    } else if (caja == txtTpc1DeAmort) {
        ponFoco(cmbTipoDeAmort);
    } else {
        MantenimientoFichero::enterEnValor(caja);
    }
}

// --- Tabs ---

void frmCuentaAdo::rellenaCajaCCC()
{
    const bool es = espana();
    txtCCC[0]->setMaxLength(es ? 4 : 40);
    const QFontMetrics fm(font());
    txtCCC[0]->setFixedWidth(es ? fm.horizontalAdvance(QStringLiteral("mmmm")) + 8 : txtPobBco->width());
    for (int i = 1; i < 4; ++i)
        txtCCC[i]->setVisible(es);
    if (!txtBanco->isEnabled())
        return;
    const QStringList partes = PartesCCC(CCCCompleto, es);
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    for (int i = 0; i < 4; ++i)
        txtCCC[i]->setText(partes.value(i));
    CargandoDatos = antes;
    ponFoco(txtBanco);
}

void frmCuentaAdo::cambioPestana(int i)
{
    if (!sstDatos->isEnabled() || !frameDatos1->isEnabled())
        return;
    switch (i) {
    case 0:
        ponFoco(txtTxCt);
        break;
    case 1:
        ponFoco(txtNif[1]);
        break;
    case 2:
        rellenaCajaCCC();
        break;
    case 3:
        if (!hayClaveHabilitada())
            ponPestana(4);
        else
            Rellena_lblTxClave();
        break;
    case 4:
        ponFoco(txtNotasBanco);
        break;
    case 5:
        ponFoco(txtFondoAmor);
        break;
    default:
        break;
    }
}

void frmCuentaAdo::Rellena_lblTxClave()
{
    const QString cdTi = texto(1).left(Constantes().LongTit4);
    auto textos = LeeTextosClaves(cdTi);
    if (!textos)
        textos = LeeTextosClaves({});
    if (!textos)
        MuestraMensaje(QStringLiteral("Desaparecidos los textos de las claves"), vbCritical);
    for (int i = 0; i < 20; ++i)
        lblTxClave[i]->setText(textos ? textos->value(i) : QStringLiteral("Clave ") + dosCifras(i) + QStringLiteral(" DESAPARECIDA"));
    for (QLineEdit* c : txtClv)
        if (c->isEnabled()) {
            ponFoco(c);
            break;
        }
}

// --- Record check ---

bool frmCuentaAdo::Ctrl_Clvs_Agru()
{
    std::array<QString, 20> claves;
    for (int i = 0; i < 20; ++i)
        claves[i] = txtClv[i]->text();
    const auto n = ClaveInexistente(texto(1).left(Constantes().LongTit4), claves);
    if (!n)
        return true;
    const QString m = QStringLiteral("La Clave « ") + claves[*n].trimmed() + QStringLiteral(" » indicada en la Posición « ")
        + dosCifras(*n) + QStringLiteral(" », es INEXISTENTE");
    MuestraMensaje(m, vbInformation, m);
    return false;
}

bool frmCuentaAdo::fiscalCorrecto()
{
    const QString datos = QStringLiteral("DATOS INCORRECTOS");
    auto refusa = [&](int foco) {
        ponPestana(1);
        ponFoco(txtNif[foco]);
        return false;
    };
    auto nombres = [&](const QVariant& nombre) {
        const QString d = nombre.isNull() ? QString() : nombre.toString();
        if (NombresConcuerdan(d, txtTxCt->text()))
            return true;
        const QString m = QStringLiteral("¿De acuerdo con NOMBRES DIFERENTES?");
        return preguntaSiNo(m, m, 5, 6) || refusa(2);
    };
    const QString pais = txtNif[1]->text();
    const QString nif = txtNif[2]->text();
    if (pais.isEmpty() && nif.isEmpty())
        return preguntaSiNo(QStringLiteral("No se ha indicado Nif ni Pais") + SaltosDeLinea(1) + QStringLiteral("          ¿CORRECTO?"),
                   datos, 4, 4)
            || refusa(1);
    if (pais.isEmpty()) {
        if (!preguntaSiNo(QStringLiteral("No se ha indicado PAIS") + SaltosDeLinea(1) + QStringLiteral("      ¿CORRECTO?"), datos, 4, 4))
            return refusa(1);
        const auto primero = PrimerDatNif(nif);
        if (!primero) {
            caja(QStringLiteral("El Nif indicado, no existe"), datos, vbCritical, 4, 4);
            return refusa(2);
        }
        txtNif[1]->setText(primero->first);
        const auto v = LeeFicha(FichaDatNif(), { primero->first, nif, primero->second });
        return nombres(v ? v->value(1) : QVariant());
    }
    if (!HayPais(pais)) {
        caja(QStringLiteral("El PAIS indicado, no existe"), datos, vbCritical, 4, 4);
        return refusa(1);
    }
    if (nif.isEmpty())
        return preguntaSiNo(QStringLiteral("No se ha indicado Nif") + SaltosDeLinea(1) + QStringLiteral("      ¿CORRECTO?"), datos, 4, 4)
            || refusa(2);
    const auto v = LeeFicha(FichaDatNif(), { pais, nif, txtNif[3]->text() });
    if (!v) {
        caja(QStringLiteral("El Nif indicado, no existe"), datos, vbCritical, 4, 4);
        return refusa(2);
    }
    return nombres(v->value(1));
}

bool frmCuentaAdo::cuentaAmortizacion(QLineEdit* c, bool fondo)
{
    if (NombreCuentaConta(c->text()))
        return true;
    const QString m = fondo ? QStringLiteral("Cuenta Fondo Amortización Inexistente") : QStringLiteral("Cuenta Gasto Amortización Inexistente");
    const QString t = fondo ? QStringLiteral("Cuenta Fondo Amortizacion Inexistente") : QStringLiteral("Cuenta Gasto Amortizacion Inexistente");
    caja(m, t, vbExclamation, 4, 4);
    const QString palabra = fondo ? QStringLiteral("Fondo") : QStringLiteral("Gasto");
    const QString codigo = c->text();
    const int lt4 = Constantes().LongTit4;
    bool creada = false;
    if (codigo.size() <= lt4) {
        const QString a = QStringLiteral("Completar Código Cuenta del ") + palabra + QStringLiteral(" de Amortización");
        caja(a, a, vbExclamation, 6, 5);
    } else if (!LeeTituloCuenta(codigo.left(lt4))) {
        const QString a = QStringLiteral("Titulo '") + codigo.left(lt4) + QStringLiteral("' de la Cuenta del ") + palabra
            + QStringLiteral(" INEXISTENTE");
        caja(a, a, vbExclamation, 6, 5);
    } else {
        const QString l = QStringLiteral("Cuenta ") + palabra + QStringLiteral(" '") + codigo + QStringLiteral("' Inexistente");
        if (preguntaSiNo(l + SaltosDeLinea(2) + QStringLiteral("¿Desea darla de Alta?"), l, 6, 5)) {
            creada = AltaCuentaAmortizacion(codigo, txtTxCt->text());
            if (!creada)
                MuestraErrorProducido();
        }
    }
    if (!creada) {
        ponFoco(c);
        return false;
    }
    refrescaCuenta(c, fondo ? lblFondoAmor : lblGastoAmor,
        fondo ? QStringLiteral("Indicar Cuenta Fondo Amortización") : QStringLiteral("Indicar Cuenta Gasto Amortización"));
    return true;
}

bool frmCuentaAdo::amortizacionCorrecta()
{
    auto refusa = [&](QWidget* w) {
        ponPestana(5);
        ponFoco(w);
        return false;
    };
    auto aviso = [&](const QString& m, QWidget* w) {
        caja(m, m, vbExclamation, 4, 4);
        return refusa(w);
    };
    if (cmbTipoDeAmort->currentIndex() < 0)
        return aviso(QStringLiteral("Indicar Tipo de Amortización"), cmbTipoDeAmort);
    const QString tpc = txtTpc1DeAmort->text();
    if (tpc.trimmed().isEmpty())
        return aviso(QStringLiteral("Indicar % de Amortización, AUNQUE SEA CERO"), txtTpc1DeAmort);
    const auto v = PorcentajeAmortizacion(tpc);
    if (!v)
        return aviso(QStringLiteral("El % de Amortización, NO ES NUMERICO"), txtTpc1DeAmort);
    const float porcentaje = float(*v);
    if (porcentaje < 0)
        return aviso(QStringLiteral("El % de Amortización no debe ser Negativo"), txtTpc1DeAmort);
    if (!PorcentajeValido(*v))
        return aviso(QStringLiteral("El % de Amortización no debe pasar de 100"), txtTpc1DeAmort);
    if (cmbTipoDeAmort->currentText().left(2) == QLatin1String("ES") && porcentaje != 0)
        return aviso(QStringLiteral("En Amortización Especial, el % de Amortización debe ser 0"), txtTpc1DeAmort);
    const QString prefijo = PrefijoGastoAmortizacion();
    auto prefijoMal = [&] {
        const QString m = QStringLiteral("Gasto Amortización no empieza por ") + prefijo;
        caja(m, m, vbExclamation, 4, 4);
        return refusa(txtGastoAmor);
    };
    if (porcentaje == 0) {
        if (!txtFondoAmor->text().isEmpty() && !cuentaAmortizacion(txtFondoAmor, true))
            return refusa(txtFondoAmor);
        if (!txtGastoAmor->text().isEmpty()) {
            if (!txtGastoAmor->text().startsWith(prefijo))
                return prefijoMal();
            if (!cuentaAmortizacion(txtGastoAmor, false))
                return refusa(txtGastoAmor);
        }
        if (txtCdSeAmor->isEnabled() && !txtCdSeAmor->text().isEmpty()) {
            refrescaSeccion();
            if (lblTxCdSeAmor->text() == QLatin1String("Sección Inexistente"))
                return aviso(QStringLiteral("Sección Inexistente"), txtCdSeAmor);
        }
        return true;
    }
    if (!cuentaAmortizacion(txtFondoAmor, true))
        return refusa(txtFondoAmor);
    if (const auto otra = FondoYaAsignado(txtFondoAmor->text(), texto(1))) {
        const QString m = QStringLiteral("Fondo YA asignado, mínimo a Cuenta ") + *otra;
        caja(m, m, vbInformation, 6, 5);
        return refusa(txtFondoAmor);
    }
    if (!cuentaAmortizacion(txtGastoAmor, false))
        return refusa(txtGastoAmor);
    if (!txtGastoAmor->text().startsWith(prefijo))
        return prefijoMal();
    if (txtCdSeAmor->isEnabled()) {
        refrescaSeccion();
        const QString l = lblTxCdSeAmor->text();
        if (l == QLatin1String("Indicar Sección Gasto Amortización") || l == QLatin1String("Sección Inexistente"))
            return aviso(l, txtCdSeAmor);
    }
    return true;
}

bool frmCuentaAdo::ControlaDatosCuenta()
{
    if (txtTxCt->text().isEmpty()) {
        caja(QStringLiteral("Indicar Titulo de la Cuenta"), QStringLiteral("No se ha Digitado el Titulo de la Cuenta"), vbExclamation, 4, 3);
        ponPestana(0);
        return false;
    }
    const QString prohibidos = txtSiNoMovtosProh->text();
    if (prohibidos != QLatin1String("S") && prohibidos != QLatin1String("N")) {
        const QString m = QStringLiteral("Indicar 'S'i o 'N'o esta cuenta tiene prohibido recibir movimientos");
        caja(m, m, vbInformation, 6, 5);
        ponPestana(0);
        ponFoco(txtSiNoMovtosProh);
        return false;
    }
    if (txtNif[2]->isEnabled() && !fiscalCorrecto())
        return false;
    if (!txtCtaSgte->text().isEmpty() && !NombreCuentaConta(txtCtaSgte->text())
        && !preguntaSiNo(QStringLiteral("La SubCuenta indicada como ContraPartida") + SaltosDeLinea(1)
                + QStringLiteral("más Utilizada, no existe, ¿ES CORRECTO?"),
            QStringLiteral("DATOS INCORRECTOS"), 4, 4)) {
        ponPestana(0);
        ponFoco(txtCtaSgte);
        return false;
    }
    if (txtBanco->isEnabled()
        && (txtBanco->text().isEmpty() || txtDirAge->text().isEmpty() || txtPobBco->text().isEmpty())) {
        const QString m = QStringLiteral("Falta Banco, Dirección o Población del Banco");
        if (!preguntaSiNo(m + SaltosDeLinea(2) + QStringLiteral("            ¿CORRECTO?"), m, 4, 3, vbInformation)) {
            if (sstDatos->currentIndex() == 2)
                ponFoco(txtBanco);
            else
                ponPestana(2);
            return false;
        }
    }
    if (espana()) {
        if (txtBanco->isEnabled()) {
            const QString ccc = PartesCCC(CCCCompleto, true).join(QString());
            if (ccc != QString(20, QLatin1Char('0')) && !ControlaCCC(ccc, true)) {
                ponPestana(2);
                ponFoco(txtCCC[0]);
                return false;
            }
        }
        if (!txtNif[2]->text().isEmpty() && !ControlaNifCif(QStringLiteral("ES"), txtNif[2]->text(), HayPais)) {
            ponPestana(1);
            if (txtNif[2]->isEnabled())
                ponFoco(txtNif[2]);
            return false;
        }
    }
    if (hayClaveHabilitada() && !Ctrl_Clvs_Agru()) {
        ponPestana(3);
        return false;
    }
    if (sstDatos->isTabEnabled(5) && !amortizacionCorrecta())
        return false;
    return true;
}

// --- Save and delete ---

void frmCuentaAdo::cmdGraba_Cuenta()
{
    if (!ControlaDatosCuenta())
        return;
    PantallaCuenta p = pantalla();
    switch (GrabaCuentaConta(p)) {
    case ResultadoCuenta::Grabada:
        rellena(txtCodRgtro(1), p.cdCt);
        break;
    case ResultadoCuenta::SinTitulo:
        caja(QStringLiteral("Titulo de Mayor Inexistente"), QStringLiteral("Titulo de Mayor DESAPARECIDO"), vbExclamation, 4, 3);
        break;
    case ResultadoCuenta::Capacidad:
        AvisaCapacidadSuperada();
        break;
    case ResultadoCuenta::Fallo:
        MuestraErrorProducido();
        return;
    }
    vuelveACodigo();
}

void frmCuentaAdo::cmdAnula_Cuenta()
{
    const QString codigo = texto(1);
    if (const TrabaAnula t = TrabaAnulaCuenta(codigo); t != TrabaAnula::Ninguna) {
        AvisaTrabaAnula(t);
        return;
    }
    if (confirmaAnula()) {
        TrabaAnula hallada = TrabaAnula::Ninguna;
        switch (AnulaCuentaConta(codigo, &hallada)) {
        case ResultadoAnula::Anulado:
            break;
        case ResultadoAnula::Desaparecido:
            avisaDesaparecido();
            break;
        case ResultadoAnula::Fallo:
            if (hallada != TrabaAnula::Ninguna && hallada != TrabaAnula::Fallo)
                AvisaTrabaAnula(hallada);
            else
                MuestraErrorProducido();
            return;
        }
    }
    frameCodigo->setEnabled(true);
    rellena(txtCodRgtro(1), QString());
    ponFoco(txtCodRgtro(1));
}

// --- Tax-id window ---

void frmCuentaAdo::cmdDatNif_Click()
{
    {
        frmDatNifAdo d(this);
        d.VengoDeFrmCuenta = true;
        d.NombreCuenta = txtTxCt->text();
        for (int i = 1; i <= 3; ++i)
            d.txtCodRgtro(i)->setText(txtNif[i]->text());
        if (muestraDatNif)
            muestraDatNif(d);
    }
    ponFoco(txtNif[3]);
    cambioNif(3);
}

// --- Search ---

void frmCuentaAdo::busca(const QString& objetivo)
{
    const ConstantesDalVex& k = Constantes();
    const Base dalvex = Estado().ConexionDalVex;
    const Base compartida = Estado().ConexionVelmor;
    const QString orden = VlrIniOrdenCamposCuenta(QStringLiteral("G"));
    auto lanza = [&](const PeticionBusca& p) { return buscador ? buscador(p) : 0; };
    auto elegido = [&](const Base& b, const QString& tabla, const QStringList& campos, qint64 recno) {
        return recno > 0 ? LeeCamposPorRecno(b, tabla, campos, recno) : std::nullopt;
    };
    auto tresNif = [&] {
        for (int n = 1; n <= 3; ++n)
            cambioNif(n);
    };
    if (objetivo == QLatin1String("CDCT")) {
        QLineEdit* cd = txtCodRgtro(1);
        const QString codigo = cd->text();
        bool titulos = false;
        if (codigo.size() < k.LongTit4) {
            const QString m = QStringLiteral("¿Desea Consultar Títulos de Mayor?");
            titulos = MuestraCaja(SaltosDeLinea(4) + m + SaltosDeLinea(4) + QStringLiteral("S i  --» Consulta Títulos de Mayor")
                              + SaltosDeLinea(2) + QStringLiteral("No  --» Consulta SubCuentas") + SaltosDeLinea(2),
                          vbYesNo | vbQuestion | vbDefaultButton2, m)
                == vbYes;
        }
        PeticionBusca p;
        p.conexion = dalvex;
        p.operador = QStringLiteral("Like");
        p.valorDesde = codigo;
        if (titulos) {
            p.tabla = QStringLiteral("Titulo");
            p.campos = QStringLiteral("Recno, CdTi, TxTi, ActPas, TerBan");
            p.campoOrden = QStringLiteral("CdTi");
            p.condicion = QStringLiteral("LENGTH(TRIM(CdTi)) = ?");
            p.valores = { k.LongTit4 };
        } else {
            const QString terBan = lblTerBan->text();
            p.tabla = QStringLiteral("Cuenta");
            p.campos = QStringLiteral("Recno,") + orden
                + (terBan == QLatin1String("B") || terBan == QLatin1String("T") ? QStringLiteral(",CtaSgte,CdPais,Nif,CdDir")
                                                                                : QStringLiteral(",CtaSgte"));
            p.campoOrden = QStringLiteral("CdCt");
        }
        const QString campo = titulos ? QStringLiteral("CdTi") : QStringLiteral("CdCt");
        if (const auto r = elegido(dalvex, p.tabla, { campo }, lanza(p)))
            cd->setText(r->value(0).toString());
        ponFoco(cd);
        return;
    }
    if (objetivo == QLatin1String("CdPais")) {
        PeticionBusca p = peticion(compartida, QStringLiteral("Paises"), QStringLiteral("Recno,CdPais,TxPais"), QStringLiteral("CdPais"));
        if (const auto r = elegido(compartida, p.tabla, { QStringLiteral("CdPais") }, lanza(p)))
            txtNif[1]->setText(r->value(0).toString());
        ponFoco(txtNif[1]);
        tresNif();
        return;
    }
    if (objetivo == QLatin1String("Nif") || objetivo == QLatin1String("CdDir")) {
        const bool porNif = objetivo == QLatin1String("Nif");
        PeticionBusca p = peticion(compartida, QStringLiteral("DatNif"), QStringLiteral("Recno,DN_CdPais,DN_Nif,DN_TxNif "), QStringLiteral("DN_Nif"));
        if (porNif)
            p.valorDesde = txtNif[2]->text();
        if (const auto r = elegido(compartida, p.tabla,
                { QStringLiteral("DN_CdPais"), QStringLiteral("DN_Nif"), QStringLiteral("CdDir") }, lanza(p))) {
            rellena(txtNif[1], r->value(0).toString());
            rellena(txtNif[2], r->value(1).toString());
            txtNif[3]->setText(r->value(2).toString());
        }
        ponFoco(txtNif[porNif ? 2 : 3]);
        tresNif();
        return;
    }
    if (objetivo == QLatin1String("CdSe")) {
        PeticionBusca p = peticion(dalvex, QStringLiteral("Secion"), QStringLiteral("Recno,CdSe,TxSe"), QStringLiteral("CdSe"));
        if (const auto r = elegido(dalvex, p.tabla, { QStringLiteral("CdSe") }, lanza(p)))
            txtCdSeAmor->setText(r->value(0).toString());
        ponFoco(txtCdSeAmor);
        return;
    }
    QLineEdit* cuenta = objetivo == QLatin1String("CTASGTE") ? txtCtaSgte
        : objetivo == QLatin1String("CtaFondo")              ? txtFondoAmor
        : objetivo == QLatin1String("CtaGasto")              ? txtGastoAmor
                                                             : nullptr;
    if (cuenta) {
        PeticionBusca p = peticion(dalvex, QStringLiteral("Cuenta"), QStringLiteral("Recno,") + orden + QStringLiteral(",CtaSgte,CdPais,Nif,CdDir"),
            QStringLiteral("CdCt"));
        p.operador = QStringLiteral("Like");
        p.valorDesde = cuenta->text();
        if (const auto r = elegido(dalvex, p.tabla, { QStringLiteral("CdCt") }, lanza(p)))
            cuenta->setText(r->value(0).toString());
        ponFoco(cuenta);
        return;
    }
    if (objetivo >= QLatin1String("txtClv00") && objetivo <= QLatin1String("txtClv19") && objetivo.size() == 8) {
        const int n = objetivo.right(2).toInt();
        PeticionBusca p = peticion(dalvex, QStringLiteral("TxPorClv"), QStringLiteral("Recno,CdTi,Pos,Clv,Descri"), QStringLiteral("Clv"));
        p.operador = QStringLiteral("Like");
        p.condicion = QStringLiteral("CdTi = ? AND Pos = ?");
        p.valores = { texto(1).left(k.LongTit4), dosCifras(n) };
        if (const auto r = elegido(dalvex, p.tabla, { QStringLiteral("Clv") }, lanza(p)))
            txtClv[n]->setText(r->value(0).toString());
        ponFoco(txtClv[n]);
    }
}

} // namespace velmor
