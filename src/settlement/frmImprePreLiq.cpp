#include "settlement/frmImprePreLiq.h"

#include "accounting/AjustesKum.h"
#include "core/Estado.h"
#include "core/FunAutoriza.h"
#include "core/FunComodos.h"
#include "core/FunFechas.h"
#include "core/Mensajes.h"
#include "layouts/EleccionModelo.h"
#include "layouts/FunConfImpre.h"
#include "layouts/frmConfigListaAdo.h"
#include "properties/FunMayoresFinca.h"
#include "settlement/frmVisuImprePreLiq.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/PanelProceso.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

const char* const kEntrada = "valorEntrada";

} // namespace

frmImprePreLiq::frmImprePreLiq(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImprePreLiq"));
    setWindowTitle(QStringLiteral("Impresión de Preliquidaciones"));
    construye();
    ColocaFormulario(this, 1);
    if (!AbreBaseComodos())
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("No se ha podido abrir Base de Datos para los Ficheros Comodos")
                + SaltosDeLinea(4) + QStringLiteral("    No se puede realizar el listado") + SaltosDeLinea(3),
            vbCritical, QStringLiteral("ERROR APERTURA BASE FLSCOMODOS"));
    txtFeDoc->setText(QStringLiteral("__/__/____"));
    cambioFinca();
    lblTipLiq->setText(TextoTipoImprePreLiq(QString()));
}

frmImprePreLiq::~frmImprePreLiq() = default;

void frmImprePreLiq::construye()
{
    const auto boton = [&](QWidget* padre, QLayout* l, const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(ayuda);
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };

    frameInicial = new QGroupBox(this);
    frameInicial->setObjectName(QStringLiteral("frameInicial"));
    auto* gi = new QGridLayout(frameInicial);
    frameTipoListado = new QGroupBox(QStringLiteral(" Imprimir en  "), frameInicial);
    frameTipoListado->setObjectName(QStringLiteral("frameTipoListado"));
    auto* gt = new QHBoxLayout(frameTipoListado);
    const char* tipos[2] = { "Columnas", "Relación" };
    for (int i = 0; i < 2; ++i) {
        opcTipoListado[i] = new QRadioButton(QString::fromUtf8(tipos[i]), frameTipoListado);
        opcTipoListado[i]->setObjectName(QStringLiteral("opcTipoListado%1").arg(i));
        gt->addWidget(opcTipoListado[i]);
        connect(opcTipoListado[i], &QRadioButton::clicked, this, [this] {
            if (cmdCasiLista->isVisible())
                cmdCasiLista->setFocus();
        });
    }
    gi->addWidget(frameTipoListado, 0, 0, 1, 3);
    const auto campo = [&](int fila, const QString& rotulo, QLineEdit*& caja, const char* nombre, int largo,
                           const QString& ayuda, QLabel*& etiqueta, const char* nombreEtiqueta) {
        caja = new QLineEdit(frameInicial);
        caja->setObjectName(QString::fromLatin1(nombre));
        caja->setMaxLength(largo);
        caja->setToolTip(ayuda);
        // A code or a date shows whole.
        caja->setMinimumWidth(caja->fontMetrics().horizontalAdvance(
                                  largo >= 10 ? QStringLiteral("__/__/____") : QString(largo, QLatin1Char('0')))
            + 14);
        caja->installEventFilter(this);
        gi->addWidget(new QLabel(rotulo, frameInicial), fila, 0);
        gi->addWidget(caja, fila, 1);
        if (nombreEtiqueta) {
            etiqueta = new QLabel(frameInicial);
            etiqueta->setObjectName(QString::fromLatin1(nombreEtiqueta));
            // Room for an account title.
            etiqueta->setMinimumWidth(etiqueta->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))));
            gi->addWidget(etiqueta, fila, 2);
        }
    };
    QLabel* ninguna = nullptr;
    campo(1, QStringLiteral(" Cód. Finca"), txtCdFin, "txtCdFin", 3, QStringLiteral("Codigo de la Finca"), lblTxFin,
        "lblTxFin");
    campo(2, QStringLiteral(" Tipo Liquid"), txtTipLiq, "txtTipLiq", 1, QStringLiteral("Numero de la Liquidacion"),
        lblTipLiq, "lblTipLiq");
    campo(3, QStringLiteral(" Fecha Liq."), txtFeDoc, "txtFeDoc", 10, QStringLiteral("Fecha del Asiento"), ninguna,
        nullptr);
    lblNdCols = new QLabel(frameInicial);
    lblNdCols->setObjectName(QStringLiteral("lblNdCols"));
    gi->addWidget(new QLabel(QStringLiteral("Columnas"), frameInicial), 4, 0);
    gi->addWidget(lblNdCols, 4, 1);
    connect(txtCdFin, &QLineEdit::textChanged, this, &frmImprePreLiq::cambioFinca);
    connect(txtTipLiq, &QLineEdit::textChanged, this,
        [this](const QString& t) { lblTipLiq->setText(TextoTipoImprePreLiq(t)); });
    connect(txtFeDoc, &QLineEdit::textChanged, this, [this] {
        if (m_enCambioFecha)
            return;
        m_enCambioFecha = true;
        CambioCampoFecha(txtFeDoc, txtFeDoc->property(kEntrada).toString());
        m_enCambioFecha = false;
    });

    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("frameBotones"));
    auto* vb = new QVBoxLayout(botones);
    cmdBusca = boton(botones, vb, "cmdBusca", QStringLiteral("&Buscar"), QStringLiteral("Busquedas en el Campo Actual"));
    cmdCasiLista = boton(botones, vb, "cmdCasiLista", QStringLiteral("&Continuar"),
        QStringLiteral("Sigue iniciando el proceso de Impresión"));
    cmdUndo = boton(botones, vb, "cmdUndo", QStringLiteral("&Deshacer"), QStringLiteral("Anula Modificaciones y/o Digitaciones"));
    cmdSalir = boton(botones, vb, "cmdSalir", QStringLiteral("&Salir"), QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    cmdMnuMntos = boton(botones, vb, "cmdMnuMntos", QStringLiteral("&Mantenimientos"), QStringLiteral("Mantenimiento de Ficheros"));
    connect(cmdBusca, &QPushButton::clicked, this, &frmImprePreLiq::busca);
    connect(cmdCasiLista, &QPushButton::clicked, this, &frmImprePreLiq::CasiLista);
    connect(cmdUndo, &QPushButton::clicked, this, &frmImprePreLiq::deshaz);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });

    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setFrameShape(QFrame::Panel);
    lblNormas->setFrameShadow(QFrame::Sunken);

    frameImpresion = new QGroupBox(this);
    frameImpresion->setObjectName(QStringLiteral("frameImpresion"));
    auto* gp = new QGridLayout(frameImpresion);
    cmbModelo = new QComboBox(frameImpresion);
    cmbModelo->setObjectName(QStringLiteral("cmbModelo"));
    cmbModelo->setToolTip(QStringLiteral("Seleccionar Modelo del Listado que se desee Imprimir"));
    cmbModelo->installEventFilter(this);
    gp->addWidget(new QLabel(QStringLiteral("Modelo "), frameImpresion), 0, 0);
    gp->addWidget(cmbModelo, 0, 1);
    auto* mensajes = new QVBoxLayout;
    mensajes->addWidget(new QLabel(QStringLiteral("Generar Nuevo Modelo, y/o"), frameImpresion));
    mensajes->addWidget(new QLabel(QStringLiteral("Ver y/o Modificar 1 Existente"), frameImpresion));
    gp->addLayout(mensajes, 0, 2);
    auto* fila = new QHBoxLayout;
    cmdListarModelo = boton(frameImpresion, fila, "cmdListarModelo", QStringLiteral("Calcula y Lista"),
        QStringLiteral("Preparar listado solicitado con las propiedades indicadas"));
    cmdPredetermina = boton(frameImpresion, fila, "cmdPredetermina", QStringLiteral("Predeterminar Modelo XX"), {});
    cmdConfigLista = boton(frameImpresion, fila, "cmdConfigLista", QStringLiteral("Configurador del Listado"),
        QStringLiteral("Modifica, Anula o Genera un Modelo"));
    cmdImprePredeter = boton(frameImpresion, fila, "cmdImprePredeter", QStringLiteral("Impresora"),
        QStringLiteral("Selecciona Impresora Predeterminada y sus Propiedades"));
    gp->addLayout(fila, 1, 0, 1, 3);
    connect(cmbModelo, &QComboBox::currentIndexChanged, this, &frmImprePreLiq::cambioModelo);
    connect(cmdListarModelo, &QPushButton::clicked, this, &frmImprePreLiq::ListaModelo);
    connect(cmdPredetermina, &QPushButton::clicked, this, &frmImprePreLiq::predetermina);
    connect(cmdImprePredeter, &QPushButton::clicked, this, [] { AbreConfImpre(); });
    connect(cmdConfigLista, &QPushButton::clicked, this, [this] {
        frmConfigListaAdo w(this);
        w.QueListado = m_listado.toUpper();
        w.exec();
        w.QueListado.clear();
    });
    cmdConfigLista->installEventFilter(this);

    const PanelProceso proceso = CreaPanelProceso(this);
    sspProceso = proceso.marco;
    HScroll1 = proceso.barra;
    cmdStop = proceso.parar;
    connect(cmdStop, &QPushButton::clicked, this, &frmImprePreLiq::para);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(frameInicial);
    arriba->addWidget(botones);
    auto* v = new QVBoxLayout(this);
    v->addLayout(arriba);
    v->addWidget(lblNormas);
    v->addWidget(frameImpresion);
    v->addWidget(sspProceso);
    v->setSizeConstraint(QLayout::SetFixedSize);
    frameImpresion->hide();
}

void frmImprePreLiq::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primeraActivacion)
        return;
    m_primeraActivacion = false;
    if (!Estado().BaseComodos.valida()) {
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    }
    PonModoImprePreLiq(QStringLiteral("P"));
    if (LlamadoDePreliq) {
        QApplication::processEvents();
        cmdCasiLista->setFocus();
    }
}

void frmImprePreLiq::closeEvent(QCloseEvent* e)
{
    if (m_generando) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmImprePreLiq::done(int r)
{
    if (m_generando)
        return;
    GrabaPosicionForm(this);
    BorraMovimientosPreparados(m_movimientos);
    QDialog::done(r);
}

void frmImprePreLiq::aviso(const QString& texto, int despues)
{
    MuestraCaja(SaltosDeLinea(6) + texto + SaltosDeLinea(despues), vbInformation, texto);
}

void frmImprePreLiq::PonModoImprePreLiq(const QString& modo)
{
    if (modo == QLatin1String("P")) {
        m_modo = modo;
        frameInicial->setEnabled(true);
        frameImpresion->hide();
        sspProceso->hide();
        cmdBusca->setEnabled(false);
        cmdSalir->setEnabled(true);
        cmdUndo->setEnabled(false);
        cmdCasiLista->setEnabled(true);
        adjustSize();
        txtCdFin->setFocus();
    } else if (modo == QLatin1String("M")) {
        m_modo = modo;
        frameInicial->setEnabled(false);
        frameImpresion->show();
        sspProceso->hide();
        cmdBusca->setEnabled(false);
        cmdSalir->setEnabled(false);
        cmdUndo->setEnabled(true);
        cmdCasiLista->setEnabled(false);
        adjustSize();
        cmbModelo->setFocus();
    } else if (modo == QLatin1String("G")) {
        m_modo = modo;
        frameImpresion->hide();
        sspProceso->show();
        adjustSize();
    }
}

void frmImprePreLiq::cambioFinca()
{
    const DatosFincaImprePreLiq d = DimeDatosFincaImprePreLiq(txtCdFin->text());
    lblNdCols->setText(d.ndCols);
    lblTxFin->setText(d.texto);
}

bool frmImprePreLiq::ControlaFincaImprePreLiq()
{
    ClaveImprePreLiq c;
    c.tipoListado = opcTipoListado[0]->isChecked() ? 0 : opcTipoListado[1]->isChecked() ? 1 : -1;
    c.ndCols = lblNdCols->text();
    c.cdFin = txtCdFin->text();
    c.tipo = txtTipLiq->text();
    c.fecha = txtFeDoc->text();
    const RechazoImprePreLiq r = velmor::ControlaFincaImprePreLiq(c);
    if (r.mensaje.isEmpty())
        return true;
    aviso(r.mensaje, r.deFecha ? 5 : 4);
    (r.campo == CampoImprePreLiq::FeDoc ? txtFeDoc : r.campo == CampoImprePreLiq::TipLiq ? txtTipLiq : txtCdFin)
        ->setFocus();
    return false;
}

bool frmImprePreLiq::CasiLista()
{
    if (m_modo != QLatin1String("P") || !ControlaFincaImprePreLiq())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblNormas->setText(QStringLiteral("Busca Movimientos Previamente PREPARADOS"));
    const FinPreparados fin = BuscaMovimientosPreparados(txtCdFin->text(), m_movimientos);
    QApplication::restoreOverrideCursor();
    if (fin == FinPreparados::Fallo) {
        MuestraErrorProducido();
        return false;
    }
    if (fin == FinPreparados::SinMovimientos) {
        const QString t = QStringLiteral("No existen Movimientos Preparados para PreLiquidar");
        MuestraCaja(SaltosDeLinea(4) + t + SaltosDeLinea(6), vbInformation, t);
        return false;
    }
    m_listado = ListadoImprePreLiq(opcTipoListado[1]->isChecked(), lblNdCols->text());
    PonModoImprePreLiq(QStringLiteral("M"));
    CargaModelos();
    return m_modo == QLatin1String("M");
}

bool frmImprePreLiq::CargaModelos()
{
    const auto modelos = ModelosImprePreLiq(m_listado);
    if (!modelos) {
        MuestraErrorProducido();
        return false;
    }
    if (modelos->isEmpty()) {
        AvisaSinModelos(m_listado);
        deshaz();
        return false;
    }
    PonModelosEnLista(cmbModelo, *modelos, m_listado);
    cambioModelo();
    return true;
}

void frmImprePreLiq::cambioModelo()
{
    RotulaModeloElegido(cmbModelo, cmdListarModelo, cmdPredetermina);
}

void frmImprePreLiq::predetermina()
{
    const QString m = cmbModelo->currentText();
    if (m != VlrIniModeloPredeter(m_listado, QStringLiteral("G"), QString())) {
        VlrIniModeloPredeter(m_listado, QStringLiteral("P"), m);
        cmdListarModelo->setFocus();
        return;
    }
    aviso(QStringLiteral("¡¡ Ese Modelo ya es el Modelo Predeterminado !!"), 5);
    cmbModelo->setFocus();
}

bool frmImprePreLiq::sigue(bool cede)
{
    if (cede && m_sigue)
        QApplication::processEvents();
    return m_sigue;
}

bool frmImprePreLiq::ListaModelo()
{
    // One run at a time.
    if (m_generando || m_modo != QLatin1String("M") || cmbModelo->currentIndex() < 0)
        return false;
    PonModoImprePreLiq(QStringLiteral("G"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_generando = true;
    m_sigue = true;
    HScroll1->setValue(0);
    lblNormas->setText(QStringLiteral("Confecciona Listado de la Preliquidación"));
    const QString modelo = cmbModelo->currentText();
    const QString cdFin = txtCdFin->text();
    const QString tipo = txtTipLiq->text();
    DatosImprePreLiq d;
    QString fallo;
    bool error = false;
    LimpiaErr();
    if (!LeeDatosImprePreLiq(cdFin, tipo, LeeFecha(txtFeDoc->text()).value_or(QDate()), d)) {
        error = Err().numero != 0;
        if (!error)
            fallo = QStringLiteral("Desaparecida Liquidacion Finca ") + cdFin;
    }
    d.lineas = m_movimientos.lineas;
    std::optional<ImpresionPreLiq> r;
    if (!error && fallo.isEmpty()) {
        const SigueImprePreLiq s = [this](bool cede) { return sigue(cede); };
        if (m_listado.compare(kListadoRelGtos, Qt::CaseInsensitive) == 0) {
            lblNormas->setText(QStringLiteral("Liquidacion ")
                + (tipo == QLatin1String("O")       ? QStringLiteral("Ordinaria")
                      : tipo == QLatin1String("E") ? QStringLiteral("Extraordinaria")
                                                   : QStringLiteral("Depósito"))
                + QStringLiteral(" Nº ") + d.cabecera.value(QStringLiteral("ndliq")).toString().trimmed());
            r = ListaRelacionGastos(d, modelo, s);
        } else {
            r = ImprimeColumnas(d, m_listado, modelo, s);
        }
    }
    HScroll1->setValue(100);
    m_generando = false;
    QApplication::restoreOverrideCursor();
    if (error)
        MuestraErrorProducido();
    else if (!fallo.isEmpty())
        MuestraCaja(SaltosDeLinea(5) + fallo + SaltosDeLinea(4), vbExclamation, fallo);
    PonModoImprePreLiq(QStringLiteral("P"));
    if (!r)
        return false;
    AbreVistaImprePreLiq(r->documento, m_listado, modelo);
    return true;
}

void frmImprePreLiq::busca()
{
    if (const QString cdFin = BuscaCodigoFinca(); !cdFin.isEmpty())
        txtCdFin->setText(cdFin);
    txtCdFin->setFocus();
}

void frmImprePreLiq::deshaz()
{
    if (m_modo == QLatin1String("M")) {
        PonModoImprePreLiq(QStringLiteral("P"));
        return;
    }
    if (m_modo == QLatin1String("G")) {
        PonModoImprePreLiq(QStringLiteral("M"));
        return;
    }
    if (PreguntaFinPrograma())
        close();
}

void frmImprePreLiq::para()
{
    if (!PreguntaInterrumpeListado())
        return;
    m_sigue = false;
    if (m_generando)
        QApplication::changeOverrideCursor(Qt::ArrowCursor);
    PonModoImprePreLiq(QStringLiteral("M"));
}

bool frmImprePreLiq::eventFilter(QObject* o, QEvent* e)
{
    if (o == cmdConfigLista) {
        if (e->type() == QEvent::Enter)
            lblNormas->setText(cmdConfigLista->toolTip());
        return false;
    }
    if (o == cmbModelo) {
        return TeclaEleccionModelo(cmbModelo, e, [this] {
            cambioModelo();
            (cmdListarModelo->isEnabled() ? cmdListarModelo : cmdConfigLista)->setFocus();
        });
    }
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c)
        return QDialog::eventFilter(o, e);
    const auto alEntrar = [&] {
        cmdBusca->setEnabled(c == txtCdFin);
        if (c == txtFeDoc) {
            const QString f = FormateaFechaCorta(c->text());
            if (f != c->text())
                c->setText(f);
            lblNormas->setText(QStringLiteral("Indicar Fecha en la que se realizó la Factura de Honorarios"));
        } else {
            lblNormas->setText(c == txtCdFin ? QStringLiteral("Indicar Código de la Finca")
                                             : QStringLiteral("Indicar Tipo de Liquidación"));
        }
        c->setProperty(kEntrada, c->text());
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    };
    if (e->type() == QEvent::FocusIn) {
        alEntrar();
        return false;
    }
    if (e->type() == QEvent::FocusOut && c == txtFeDoc) {
        const QString t = ValidaFechaTecleada(c->text());
        if (t != c->text())
            c->setText(t);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F4) {
        if (c == txtCdFin)
            busca();
        return true;
    }
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        (c == txtCdFin ? static_cast<QWidget*>(txtTipLiq)
            : c == txtTipLiq ? static_cast<QWidget*>(txtFeDoc)
                             : static_cast<QWidget*>(cmdCasiLista))
            ->setFocus();
        return true;
    }
    const QString entrada = c->property(kEntrada).toString();
    if (k->key() == Qt::Key_Escape) {
        if (c->text() != entrada) {
            if (c != txtFeDoc)
                c->setText(entrada);
            alEntrar();
        } else {
            (c == txtFeDoc ? cmdSalir : cmdUndo)->setFocus();
        }
        return true;
    }
    if (k->key() == Qt::Key_Backspace || k->text().isEmpty() || !k->text().at(0).isPrint())
        return false;
    if (c == txtFeDoc) {
        TeclaCampoFecha(c, k->text().at(0).unicode(), entrada);
        return true;
    }
    const QChar ch = k->text().at(0);
    if (c == txtTipLiq) {
        const QChar m = ch.toUpper();
        if (m == u'O' || m == u'E' || m == u'D')
            c->insert(QString(m));
        return true;
    }
    return !(ch >= u'0' && ch <= u'9');
}

namespace
{

LanzadorImprePreLiq& lanzador()
{
    static LanzadorImprePreLiq l;
    return l;
}

} // namespace

LanzadorImprePreLiq PonLanzadorImprePreLiq(LanzadorImprePreLiq l)
{
    std::swap(lanzador(), l);
    return l;
}

void LanzaImprePreLiq(const QString& cdFin, const QString& tipo, const QString& fecha)
{
    if (lanzador())
        lanzador()(cdFin, tipo, fecha);
}

void AbreImprePreLiqDePreliq(const QString& cdFin, const QString& tipo, const QString& fecha)
{
    if (!VerSiLanza(QStringLiteral("ImprePreLiq")))
        return;
    frmImprePreLiq w(QApplication::activeWindow());
    w.LlamadoDePreliq = true;
    w.txtCdFin->setText(cdFin);
    w.txtTipLiq->setText(tipo);
    w.txtFeDoc->setText(fecha);
    w.exec();
    w.LlamadoDePreliq = false;
}

} // namespace velmor
