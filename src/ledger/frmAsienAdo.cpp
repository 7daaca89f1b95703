#include "ledger/frmAsienAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/FunNifCif.h"
#include "accounting/FunOperativa.h"
#include "core/ConsultaBusca.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "shell/FlexGrid.h"
#include "shell/FunMantenimiento.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

namespace velmor
{

namespace
{

const QColor kNormal(255, 255, 255);
const QColor kNormalLetra(0, 0, 0);
const QColor kAnulado(255, 128, 128);
const QColor kEdi(255, 255, 0);
const QColor kEdiLetra(0, 0, 255);
const QColor kCelda(255, 0, 0);
const QColor kCeldaLetra(255, 255, 0);

QString cuatro(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

struct Pista {
    const char* ayuda;
    const char* busca;
};
const QMap<int, Pista>& pistas()
{
    static const QMap<int, Pista> p {
        { kColNdLinIgu, { "Nº de Lineas Iguales", "" } },
        { kColTipoMvto, { "Tipo Linea (T/I/M)", "" } },
        { kColCdCt, { "Código de Cuenta", "CDCT" } },
        { kColCdSe, { "Código Sección", "CdSe" } },
        { kColDstn, { "Código Destino", "DSTN" } },
        { kColCdCo, { "Código Concepto", "CdCo" } },
        { kColTxCo, { "Descripción y/o Concepto", "" } },
        { kColTipVto, { "Tipo de Vencimiento", "TVTO" } },
        { kColPts, { "Base(Linea 'T') o Importe Movimiento (Lineas 'M')", "" } },
        { kColDoH, { "Sentido Movimiento", "" } },
        { kColQueImpto, { "Tipo Impuesto", "TIPIMPTO" } },
        { kColTpc1, { "% para el Impuesto 1", "" } },
        { kColTpc2, { "% para el Impuesto 2", "" } },
    };
    return p;
}

const QString kNormasGrid = QStringLiteral(
    "Teclear o Enter: Inicia Edición al final           Alt+'A'='A'ñade     Alt+'I'='I'ntercala");
const QString kEnterSiguiente = QStringLiteral("Pulsar 'Enter' para ir al Siguiente Control");

} // namespace

frmAsienAdo::frmAsienAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmAsienAdo"), QStringLiteral("Mantenimiento Fichero ASIEN"), parent)
{
    const ConstantesDalVex& k = Constantes();
    m_anchoW = qMax(1, int(fontMetrics().horizontalAdvance(QLatin1Char('W')) * 1440.0 / logicalDpiX()));
    frameDatos = frameDatos1;
    frameDatos->setObjectName(QStringLiteral("frameDatos"));

    Flex1 = new QTableWidget(frameDatos);
    Flex1->setObjectName(QStringLiteral("Flex1"));
    Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Flex1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    GnArrayFlexDelForm(m_layout, m_anchoW, QStringLiteral("G"));
    PreparaFlexGrid(Flex1, m_layout);
    for (int id : { 100, 101, 104, 105, 106, 128, 103, 118, 119, 120, 121, 122, 125, 126, 127, 107, 109, 110 })
        m_col[id] = DiIndiceColPgm(m_layout, id);
    Flex1->setRowCount(0);
    Flex1->installEventFilter(this);
    connect(Flex1, &QTableWidget::currentCellChanged, this, &frmAsienAdo::cambioCelda);
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this] {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        teclaGrid(&enter);
    });
    connect(Flex1, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> r = Flex1->selectedRanges();
        cmdAnula->setEnabled(!r.isEmpty() && (r[0].rowCount() > 1 || r[0].columnCount() > 1));
    });
    connect(Flex1->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int col, int, int nuevo) { anchoColumna(col, nuevo); });

    auto etiqueta = [this](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, frameDatos);
        l->setObjectName(QLatin1String(nombre));
        return l;
    };
    QLabel* lblCdCnt = etiqueta("lblCdCnt", QStringLiteral("Cód. Contador"));
    QLabel* lblCmbFormu = etiqueta("lblCmbFormu", QStringLiteral("Formulario:"));
    QLabel* label1 = etiqueta("Label1", QStringLiteral("Descripción del Asiento"));
    txtTxAs = new QLineEdit(frameDatos);
    txtTxAs->setObjectName(QStringLiteral("txtTxAs"));
    txtTxAs->setMaxLength(30);
    txtCdCnt = new QLineEdit(frameDatos);
    txtCdCnt->setObjectName(QStringLiteral("txtCdCnt"));
    txtCdCnt->setMaxLength(k.LongCdAs);
    cmbFormu = new QComboBox(frameDatos);
    cmbFormu->setObjectName(QStringLiteral("cmbFormu"));
    cmbFormu->addItems(k.TiposMovto.isEmpty()
            ? QStringList { "NORMAL", "IVA_IRPF", "REMESAS", "RIESGO", "PAGARES", "COBROPAG", "AMORTIZA" }
            : k.TiposMovto);
    cmbFormu->setCurrentIndex(-1);
    cmbFormu->installEventFilter(this);
    connect(cmbFormu, &QComboBox::currentIndexChanged, this, [this] {
        if (!CargandoDatos)
            MarcaCabeceraModificada();
    });
    cmbQueImptos = new QComboBox(this);
    cmbQueImptos->setObjectName(QStringLiteral("cmbQueImptos"));
    cmbQueImptos->addItems(k.TiposImpuesto);
    cmbQueImptos->hide();
    cmbQueImptos->installEventFilter(this);
    connect(cmbQueImptos, &QComboBox::activated, this, [this](int i) {
        TxtCelda->setText(cmbQueImptos->itemText(i));
        cmbQueImptos->hide();
        Flex1->setFocus();
    });
    TxtCelda = new QLineEdit(this);
    TxtCelda->setObjectName(QStringLiteral("TxtCelda"));
    TxtCelda->hide();
    connect(TxtCelda, &QLineEdit::textChanged, this, &frmAsienAdo::TxtCelda_Change);
    lblNormas1 = new QLabel(this);
    lblNormas1->setObjectName(QStringLiteral("lblNormas1"));
    lblNormas2 = new QLabel(this);
    lblNormas2->setObjectName(QStringLiteral("lblNormas2"));

    // Widths: the grid's own, the window never narrower than 9400 twips nor wider than the screen.
    const int total = m_layout.fila(0).e3.toInt();
    int f = total + 300;
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const int s = pantalla ? int(pantalla->geometry().width() * 1440.0 / logicalDpiX()) : 20000;
    int ancho = 0;
    if (f + 350 > s) {
        ancho = s - 200;
        f = ancho - 350;
    } else if (f + 300 >= 9600) {
        ancho = f + 350;
    } else {
        ancho = 9400;
        f = 9050;
    }
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    const int izq = (ancho - f - 100) / 2;
    frameCodigo->setGeometry(r(120, 60, 1800, 900));
    anadeCodigo(r(120 + 900 - m_anchoW * (k.LongCdAs + 1) / 2, 360, m_anchoW * (k.LongCdAs + 1), 330), k.LongCdAs);
    const int salirAncho = 2500;
    const int salirIzq = ancho - salirAncho - 200;
    const int botonesAncho = 4100;
    const int hueco = salirIzq - (120 + 1800) - botonesAncho;
    frameBotones->setGeometry(r(120 + 1800 + hueco / 2, 60, botonesAncho, 900));
    int x = 150;
    for (QPushButton* b : { cmdMod, cmdNew, cmdUndo, cmdGraba, cmdAnula }) {
        b->setGeometry(r(x, 120, 700, 700));
        x += 800;
    }
    x = salirIzq + 100;
    for (QPushButton* b : { cmdMnuMntos, cmdBusca, cmdSalir }) {
        b->setGeometry(r(x, 160, 700, 700));
        x += 800;
    }
    const int filasGrid = 12;
    const int altoGrid = 270 * (filasGrid + 1) + 120;
    frameDatos->setGeometry(r(izq, 1060, f, 900 + altoGrid + 200));
    label1->setGeometry(r(150, 250, 2600, 270));
    txtTxAs->setGeometry(r(150, 540, 4200, 330));
    Flex1->setFixedWidth(TwipsAPixeles(this, f - 200));
    Flex1->setGeometry(r(100, 1000, f - 200, altoGrid));
    cmbFormu->setGeometry(r(100 + f - 200 - 1800, 540, 1800, 330));
    lblCmbFormu->setGeometry(r(100 + f - 200 - 1800, 250, 1800, 270));
    lblCdCnt->setGeometry(r(100 + f - 200 - 1800 - 1300 - 200, 250, 1300, 270));
    txtCdCnt->setGeometry(r(100 + f - 200 - 1800 - 1500 + (1300 - m_anchoW * (k.LongCdAs + 1)) / 2, 540,
        m_anchoW * (k.LongCdAs + 1), 330));
    const int yNormas = 1060 + 900 + altoGrid + 200 + 60;
    lblNormas1->setGeometry(r(izq, yNormas, f, 270));
    lblNormas2->setGeometry(r(izq, yNormas + 300, f, 270));
    cmbQueImptos->setGeometry(r(5865, 0, 1800, 330));
    setFixedWidth(TwipsAPixeles(this, ancho));

    anadeValor(txtTxAs);
    anadeValor(txtCdCnt);
    disconnect(cmdGraba, &QPushButton::clicked, this, nullptr);
    disconnect(cmdAnula, &QPushButton::clicked, this, nullptr);
    connect(cmdGraba, &QPushButton::clicked, this, &frmAsienAdo::cmdGraba_Propio);
    connect(cmdAnula, &QPushButton::clicked, this, &frmAsienAdo::cmdAnula_Propio);
    carga(1);
    PonAltoVentana(QStringLiteral("P"));
}

void frmAsienAdo::GnArrayFlexDelForm(ArrayDtsCol& a, int withDe1W, const QString& getPut)
{
    const ConstantesDalVex& k = Constantes();
    a = ArrayDtsCol();
    a.fila(-1) = { QStringLiteral("000"), QString(), QString() };
    a.fila(0) = { QStringLiteral("005"), QStringLiteral("FlexPlantilla"), QStringLiteral("0000") };
    const struct {
        int id;
        const char* titulo;
        int ancho;
    } cols[] = { { 100, ">Recno", 0 }, { 101, "^TextoMarca", 0 }, { 104, "^", 300 }, { 105, "^", 300 },
        { 106, "^Orden", 0 }, { 128, "^Nº=", withDe1W * 3 }, { 103, "^TIM", 300 }, { 118, "<Cd.Cta", 1170 },
        { 119, "<Sec", k.ComoCdSe != 0 ? 405 : 0 }, { 120, "<Dstn", k.ComoDstn != 0 ? 840 : 0 },
        { 121, "<Con", 360 }, { 122, "<Concepto", 1710 }, { 125, "^TV", 330 }, { 126, ">Base o Importe", 1020 },
        { 127, "^S", 270 }, { 107, "<QueImpto", withDe1W * 8 }, { 109, "> % 1", withDe1W * 5 },
        { 110, "> % 2", withDe1W * 5 } };
    const int n = int(std::size(cols));
    for (int i = 0; i < n; ++i)
        a.anade(QString::number(cols[i].id),
            QString::fromUtf8(cols[i].titulo) + (i + 1 < n ? QStringLiteral("|") : QString()), cuatro(cols[i].ancho));
    GetPutArrayFlexGrid(getPut == QLatin1String("P") ? QStringLiteral("P") : QStringLiteral("G"), a);
}

void frmAsienAdo::PonAltoVentana(const QString& modo)
{
    const bool todo = modo.toUpper() != QLatin1String("P");
    frameDatos->setVisible(todo);
    lblNormas1->setVisible(todo);
    lblNormas2->setVisible(todo);
    const int alto = todo ? lblNormas2->geometry().bottom() + 10 : frameDatos->geometry().top() - 5;
    setFixedHeight(alto);
}

FichaTabla frmAsienAdo::ficha() const
{
    return { Estado().ConexionDalVex, QStringLiteral("Asien"), { QStringLiteral("CdAs") }, {} };
}

void frmAsienAdo::entraCodigo(int i)
{
    PonAltoVentana(QStringLiteral("P"));
    m_fresco = false;
    MantenimientoFichero::entraCodigo(i);
}

void frmAsienAdo::buscaCodigo(int)
{
    const QString t = texto(1);
    const std::optional<bool> hay = t.isEmpty() ? std::optional<bool>(false) : ExistePlantilla(t);
    EsNuevo = !hay.value_or(false);
    cmdMod->setEnabled(hay.value_or(false));
    cmdNew->setEnabled(hay && !*hay && !t.isEmpty());
}

PeticionBusca frmAsienAdo::peticionCodigo(int) const
{
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tabla = QStringLiteral("Asien");
    p.campos = QStringLiteral("Recno,CdAs,TxAs,CdCnt,QueImpto");
    p.campoOrden = QStringLiteral("CdAs");
    p.condicion = QStringLiteral("Cola=0");
    return p;
}

void frmAsienAdo::ponCodigoElegido(int, qint64 recno)
{
    const auto r = LeeCamposPorRecno(Estado().ConexionDalVex, QStringLiteral("Asien"), { QStringLiteral("CdAs") }, recno);
    if (r)
        txtCodRgtro(1)->setText(r->value(0).toString());
}

bool frmAsienAdo::antesDeEditar(bool)
{
    QLineEdit* c = txtCodRgtro(1);
    if (PlantillaReservada(c->text())) {
        MuestraMensaje(QStringLiteral("El Asiento «@@» está reservado para los Asientos de Ajuste Apertura 2008"),
            vbInformation);
        return false;
    }
    rellena(c, c->text().trimmed());
    if (c->text().size() != Constantes().LongCdAs) {
        MuestraMensaje("La longitud del código del asiento es de «" + QString::number(Constantes().LongCdAs)
                + "» posiciones",
            vbInformation);
        ponFoco(c);
        return false;
    }
    return true;
}

void frmAsienAdo::alEditar(bool nuevo)
{
    CargandoDatos = true;
    cortaGrid();
    std::optional<PlantillaLeida> p = LeePlantilla(texto(1));
    m_huella = p ? p->huella : QString();
    if (nuevo || !p || !p->cabecera) {
        txtTxAs->clear();
        cmbFormu->setCurrentIndex(-1);
        m_llenando = true;
        LineaPlantilla l;
        l.Recno = QStringLiteral("0");
        l.Marca = QStringLiteral("MOD");
        l.Orden = QStringLiteral("1");
        ponLinea(1, l);
        PintaLineaGrid(1);
        m_llenando = false;
    } else {
        txtTxAs->setText(p->cabecera->TxAs);
        txtCdCnt->setText(p->cabecera->CdCnt);
        cmbFormu->setCurrentIndex(cmbFormu->findText(p->cabecera->QueImpto, Qt::MatchExactly | Qt::MatchCaseSensitive));
        m_llenando = true;
        for (int k = 0; k < p->lineas.size(); ++k) {
            ponLinea(k + 1, p->lineas[k]);
            if (!p->lineas[k].Marca.isEmpty())
                PintaLineaGrid(k + 1);
        }
        m_llenando = false;
    }
    CargandoDatos = false;
    cmdGraba->setEnabled(false);
    cmdAnula->setEnabled(false);
    cmdSalir->setEnabled(false);
    PonAltoVentana(QStringLiteral("G"));
    ponFoco(txtTxAs);
}

void frmAsienAdo::cortaGrid()
{
    const bool antes = m_llenando;
    m_llenando = true;
    Flex1->setRowCount(0);
    m_pendFila = m_pendCol = -1;
    m_llenando = antes;
}

void frmAsienAdo::vuelveACodigo()
{
    cortaGrid();
    cmbQueImptos->hide();
    MantenimientoFichero::vuelveACodigo();
}

QString frmAsienAdo::tecla(QWidget* caja, const QString& t)
{
    if (caja == txtTxAs) {
        int k = t.at(0).unicode();
        if (FiltraTeclaTexto(k) == 0 || txtTxAs->text().size() >= 30)
            return {};
        const QString c = QString(QChar(k));
        return txtTxAs->text().isEmpty() || txtTxAs->selectedText() == txtTxAs->text() ? c.toUpper() : c;
    }
    if (caja == txtCdCnt && txtCdCnt->selectedText() == txtCdCnt->text() && !txtCdCnt->text().isEmpty())
        rellena(txtCdCnt, QString());
    return t.toUpper();
}

void frmAsienAdo::MarcaCabeceraModificada() { MarcaCambios(); }

QWidget* frmAsienAdo::focoUndo() const { return txtTxAs; }

void frmAsienAdo::cambioValor(QWidget* caja)
{
    MarcaCabeceraModificada();
    if (caja != txtCdCnt)
        return;
    const QString t = txtCdCnt->text();
    QString norma;
    if (t.isEmpty()) {
        norma = QStringLiteral("Indicar Código del Contador");
    } else {
        if (t == QLatin1String("AS") || t == QLatin1String("ND")) {
            const QString texto = t == QLatin1String("AS") ? QStringLiteral("ATENCION: Este es el contador de Asientos")
                                                          : QStringLiteral("ATENCION: Es el Contador de Nuevos Documentos");
            MuestraCaja(SaltosDeLinea(5) + texto + SaltosDeLinea(4), vbInformation,
                t == QLatin1String("AS") ? texto : QStringLiteral("ATENCION: Ese es el Contador de Nuevos Documentos"));
            txtCdCnt->selectAll();
        }
        const Base& b = Estado().ConexionDalVex;
        auto q = Consulta(b, "SELECT TxCnt, CntAuto FROM " + b.tabla(QStringLiteral("ContarDalVex")) + " WHERE CdCnt = ?",
            { t });
        if (q && q->next())
            norma = q->value(0).toString()
                + (q->value(1).toString() == QLatin1String("S") ? QStringLiteral(" (Contador Automatico)")
                                                                 : QStringLiteral(" (Contador Manual)"));
        else
            norma = QStringLiteral("Contador Inexistente");
    }
    lblNormas1->setText(norma);
    lblNormas2->setText(norma);
}

void frmAsienAdo::entraValor(QWidget* caja)
{
    MantenimientoFichero::entraValor(caja);
    if (caja == txtTxAs) {
        lblNormas1->setText(QStringLiteral("Descripción o Titulo del Asiento en el Formulario Especial"));
        txtTxAs->setToolTip(lblNormas1->text());
        lblNormas2->setText(kEnterSiguiente);
    }
}

void frmAsienAdo::enterEnValor(QWidget* caja)
{
    if (caja == txtTxAs)
        ponFoco(txtCdCnt);
    else
        cmbFormu->setFocus();
}

QString frmAsienAdo::objetivoDeValor(QWidget* caja) const
{
    return caja == txtCdCnt ? QStringLiteral("CDCNT") : QString();
}

void frmAsienAdo::busca(const QString& objetivo)
{
    if (objetivo == QLatin1String("TIPIMPTO")) {
        cmbQueImptos->show();
        cmbQueImptos->raise();
        cmbQueImptos->setFocus();
        return;
    }
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    QString campo;
    if (objetivo == QLatin1String("CDCNT")) {
        p.tabla = QStringLiteral("ContarDalVex");
        p.campos = QStringLiteral("Recno, CdCnt, TxCnt");
        campo = QStringLiteral("CdCnt");
    } else if (objetivo == QLatin1String("CDCT") || objetivo == QLatin1String("DSTN")) {
        p.tabla = QStringLiteral("Cuenta");
        QString orden = VlrIniOrdenCamposCuenta(QStringLiteral("G"));
        if (orden != QLatin1String("TxCt,CdCt"))
            orden = QStringLiteral("CdCt,TxCt");
        p.campos = "Recno, " + orden + ", CdPais, Nif, CdDir";
        p.operador = QStringLiteral("Like");
        p.valorDesde = TxtCelda->text();
        campo = QStringLiteral("CdCt");
    } else if (objetivo == QLatin1String("CdSe")) {
        p.tabla = QStringLiteral("Secion");
        p.campos = QStringLiteral("Recno, CdSe, TxSe");
        p.valorDesde = TxtCelda->text();
        campo = QStringLiteral("CdSe");
    } else if (objetivo == QLatin1String("CdCo")) {
        p.tabla = QStringLiteral("Concep");
        p.campos = QStringLiteral("Recno, CdCo, TxCo");
        p.valorDesde = TxtCelda->text();
        campo = QStringLiteral("CdCo");
    } else if (objetivo == QLatin1String("TVTO")) {
        p.tabla = QStringLiteral("TipVto");
        p.campos = QStringLiteral("Recno, TipVto, txTipVto");
        campo = QStringLiteral("TipVto");
    } else {
        return;
    }
    p.campoOrden = campo;
    const qint64 recno = buscador ? buscador(p) : 0;
    if (recno <= 0)
        return;
    const auto r = LeeCamposPorRecno(p.conexion, p.tabla, { campo }, recno);
    if (!r)
        return;
    if (objetivo == QLatin1String("CDCNT")) {
        txtCdCnt->setText(r->value(0).toString());
        ponFoco(txtCdCnt);
    } else {
        TxtCelda->setText(r->value(0).toString());
        Flex1->setFocus();
    }
}

// ---- Grid ----

int frmAsienAdo::fijas() const { return Flex1->property("ColsFijas").toInt(); }

int frmAsienAdo::idDe(int col) const { return m_col.key(col, -1); }

int frmAsienAdo::numLineas() const { return Flex1->rowCount(); }

QString frmAsienAdo::celda(int k, int id) const
{
    const QTableWidgetItem* it = Flex1->item(k - 1, columna(id));
    return it ? it->text() : QString();
}

void frmAsienAdo::ponCelda(int k, int id, const QString& t)
{
    const int c = columna(id);
    if (c < 0)
        return;
    QTableWidgetItem* it = Flex1->item(k - 1, c);
    if (!it) {
        it = new QTableWidgetItem;
        Flex1->setItem(k - 1, c, it);
    }
    it->setText(t);
}

LineaPlantilla frmAsienAdo::linea(int k) const
{
    LineaPlantilla l;
    for (int id : m_col.keys())
        if (QString* c = CeldaPlantilla(l, id))
            *c = celda(k, id);
    return l;
}

void frmAsienAdo::ponLinea(int k, const LineaPlantilla& l)
{
    if (Flex1->rowCount() < k)
        Flex1->setRowCount(k);
    for (int id : m_col.keys())
        if (QString* c = CeldaPlantilla(const_cast<LineaPlantilla&>(l), id))
            ponCelda(k, id, *c);
}

bool frmAsienAdo::anchoVisible(int col) const { return DiColPgm(m_layout, col, 2).toInt() >= 100; }

QList<int> frmAsienAdo::columnasControladas() const
{
    QList<int> r;
    for (int c = fijas(); c < Flex1->columnCount(); ++c)
        if (anchoVisible(c))
            r << idDe(c);
    return r;
}

void frmAsienAdo::colores(int fila, int col, const QColor& fondo, const QColor& letra)
{
    QTableWidgetItem* it = Flex1->item(fila, col);
    if (!it) {
        it = new QTableWidgetItem;
        Flex1->setItem(fila, col, it);
    }
    it->setBackground(fondo);
    it->setForeground(letra);
}

void frmAsienAdo::PintaLineaGrid(int k)
{
    const QString marca = celda(k, kColMarca);
    const bool nueva = celda(k, kColRecno) == QLatin1String("0");
    ponCelda(k, kColNuevo, nueva ? QStringLiteral("N") : QStringLiteral("V"));
    const QString carita = Constantes().DibujoCarita.isEmpty() ? QString(QChar(174)) : Constantes().DibujoCarita;
    ponCelda(k, kColCarita, nueva || marca != QLatin1String("OLD") ? carita : QString());
    QColor fondo;
    if (marca == QLatin1String("DEL"))
        fondo = kAnulado;
    else if (QStringList { "OLD", "MOD", "ERR" }.contains(marca))
        fondo = kNormal;
    else {
        MuestraCaja(SaltosDeLinea(4) + "Linea " + QString::number(k) + " tiene TextoMarca =<" + marca + "> desconocido."
                + SaltosDeLinea(3),
            vbInformation, QStringLiteral("Error: TextoMarca desconocido: Gracias por avisarnos"));
        return;
    }
    const bool redibuja = Flex1->updatesEnabled();
    Flex1->setUpdatesEnabled(false);
    for (int c = fijas(); c < Flex1->columnCount(); ++c)
        colores(k - 1, c, fondo, kNormalLetra);
    Flex1->setUpdatesEnabled(redibuja);
}

bool frmAsienAdo::CeldaNoEditable() const
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (r < 0 || c < fijas())
        return true;
    if (r == Flex1->rowCount() - 1 && c == Flex1->columnCount() - 1)
        return false;
    return !anchoVisible(c);
}

void frmAsienAdo::SiguienteCelda()
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    int fr = r, fc = c + 1;
    if (c == Flex1->columnCount() - 1) {
        if (r == Flex1->rowCount() - 1)
            return;
        fr = r + 1;
        fc = fijas();
    }
    m_llenando = true;
    m_pendFila = m_pendCol = -1;
    Flex1->setCurrentCell(fr, fc);
    m_llenando = false;
    dejaCelda(r, c);
    m_pendFila = r;
    m_pendCol = c;
    entraCelda();
}

void frmAsienAdo::cambioCelda(int fila, int col, int filaAntes, int colAntes)
{
    if (m_llenando)
        return;
    if (filaAntes >= 0 && colAntes >= 0)
        dejaCelda(filaAntes, colAntes);
    if (fila >= 0 && col >= 0)
        entraCelda();
}

void frmAsienAdo::dejaCelda(int fila, int col)
{
    if (fila < 0 || fila >= Flex1->rowCount() || col < fijas())
        return;
    const int k = fila + 1;
    colores(fila, col, celda(k, kColMarca) == QLatin1String("DEL") ? kAnulado : kNormal, kNormalLetra);
    const int id = idDe(col);
    if (id == kColPts)
        ponCelda(k, id, FormateaPtsPlantilla(celda(k, id)));
    else if (id == kColTpc1 || id == kColTpc2)
        ponCelda(k, id, FormateaTpcPlantilla(celda(k, id)));
    if (m_llenando)
        return;
    PintaLineaGrid(k);
    m_pendFila = fila;
    m_pendCol = col;
}

void frmAsienAdo::entraCelda()
{
    if (m_llenando)
        return;
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (m_pendFila >= 0 && m_pendFila < Flex1->rowCount()) {
        m_llenando = true;
        const int k = m_pendFila + 1;
        bool ok = true;
        int fallo = idDe(m_pendCol);
        if (r == m_pendFila)
            ok = !anchoVisible(m_pendCol) || ControlaCeldaPlantilla(linea(k), fallo, true);
        else
            ok = ControlaLineaPlantilla(linea(k), columnasControladas(), true, &fallo);
        int fr = r, fc = c;
        if (!ok) {
            ponCelda(k, kColMarca, QStringLiteral("ERR"));
            ponCelda(k, kColCarita,
                Constantes().DibujoCarita.isEmpty() ? QString(QChar(174)) : Constantes().DibujoCarita);
            fr = m_pendFila;
            fc = columna(fallo);
        }
        Flex1->setCurrentCell(fr, fc);
        m_pendFila = m_pendCol = -1;
        m_llenando = false;
        entraCelda();
        return;
    }
    m_pendFila = m_pendCol = -1;
    if (CeldaNoEditable()) {
        if (r >= 0 && c >= 0)
            SiguienteCelda();
        return;
    }
    m_fresco = true;
    colores(r, c, kEdi, kEdiLetra);
    const int id = idDe(c);
    const int k = r + 1;
    CargandoDatos = true;
    ponObjetivo(QString());
    const Pista p = pistas().value(id, { "", "" });
    Flex1->setToolTip(QString::fromUtf8(p.ayuda));
    QString t = celda(k, id);
    if ((id == kColPts || id == kColTpc1 || id == kColTpc2) && !NumeroDeCelda(t))
        t = QStringLiteral("0");
    TxtCelda->setText(t);
    CargandoDatos = false;
    ponCelda(k, id, t);
    m_entrada = t;
    TxtCelda->selectAll();
    ponObjetivo(QString::fromUtf8(p.busca));
    MuestraCeldaActualFlex(Flex1, 9);
    lblNormas1->setText(Flex1->toolTip());
    lblNormas2->setText(kNormasGrid);
}

void frmAsienAdo::TxtCelda_Change()
{
    if (CargandoDatos)
        return;
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (r < 0 || c < 0)
        return;
    const int k = r + 1;
    const int id = idDe(c);
    const QString t = TxtCelda->text();
    ponCelda(k, kColMarca, QStringLiteral("MOD"));
    ponCelda(k, id, t);
    cmdGraba->setEnabled(true);
    if (id == kColCdCt && t.size() >= Constantes().LongTit4) {
        RegOperativa reg;
        TraeOperativaTitulo(t, reg, Constantes().LongTit4);
    } else if (id == kColCdCo && t != m_entrada) {
        const Base& b = Estado().ConexionDalVex;
        auto q = Consulta(b,
            "SELECT TxCo FROM " + b.tabla(QStringLiteral("Concep")) + " WHERE CdCo LIKE ?" + ClausulaEscape()
                + " ORDER BY CdCo",
            { PatronEmpiezaPor(t) });
        if (q && q->next() && !m_entrada.isEmpty())
            ponCelda(k, kColTxCo, q->value(0).toString());
    }
}

bool frmAsienAdo::teclaGrid(QKeyEvent* e)
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    if (r < 0 || c < 0)
        return false;
    const int k = r + 1;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (e->modifiers() & Qt::AltModifier) {
        if (!m_fresco)
            return false;
        if (key == Qt::Key_A || (key == Qt::Key_Down && r == Flex1->rowCount() - 1))
            AnadeLineaAlFinal();
        else if (key == Qt::Key_I)
            IntercalaLinea();
        else if (key == Qt::Key_D && cmdAnula->isEnabled())
            cmdAnula_Propio();
        else if (key == Qt::Key_Down)
            entraCelda();
        return true;
    }
    if (celda(k, kColMarca) == QLatin1String("DEL")) {
        if (enter)
            SiguienteCelda();
        return key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right
            && key != Qt::Key_Tab;
    }
    if (key == Qt::Key_Delete) {
        if (m_fresco)
            TxtCelda->clear();
        else if (!TxtCelda->text().isEmpty())
            TxtCelda->setText(TxtCelda->text().chopped(1));
        m_fresco = false;
        colores(r, c, kCelda, kCeldaLetra);
        lblNormas2->setText(QStringLiteral("Pulsar 'Enter' para ir a la Siguiente Celda"));
        return true;
    }
    if (enter) {
        if (m_fresco) {
            m_fresco = false;
            colores(r, c, kCelda, kCeldaLetra);
        } else if (r == Flex1->rowCount() - 1 && c == Flex1->columnCount() - 1) {
            dejaCelda(r, c);
        } else {
            SiguienteCelda();
        }
        return true;
    }
    if (key == Qt::Key_Backspace) {
        if (!TxtCelda->text().isEmpty()) {
            m_fresco = false;
            TxtCelda->setText(TxtCelda->text().chopped(1));
            colores(r, c, kCelda, kCeldaLetra);
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_fresco = true;
        colores(r, c, kEdi, kEdiLetra);
        if (TxtCelda->text() != m_entrada)
            TxtCelda->setText(m_entrada);
        else
            ponFoco(cmdUndo);
        return true;
    }
    const QString s = e->text();
    if (s.isEmpty() || !s.at(0).isPrint())
        return false;
    const std::optional<QString> nuevo = TeclaCeldaPlantilla(idDe(c), s.at(0), TxtCelda->text(), m_fresco, k,
        cmbFormu->currentIndex() >= 0 ? cmbFormu->currentText() : QString());
    if (!nuevo)
        return true;
    m_fresco = false;
    colores(r, c, kCelda, kCeldaLetra);
    TxtCelda->setText(*nuevo);
    return true;
}

void frmAsienAdo::copiaFila(int desde, int hacia)
{
    for (int c = 0; c < Flex1->columnCount(); ++c) {
        const QTableWidgetItem* de = Flex1->item(desde - 1, c);
        Flex1->setItem(hacia - 1, c, de ? new QTableWidgetItem(*de) : new QTableWidgetItem);
    }
}

// The new line k becomes current on its first field cell, entered afresh.
void frmAsienAdo::aLineaNueva(int k)
{
    m_llenando = true;
    Flex1->setCurrentCell(k - 1, fijas());
    m_llenando = false;
    cmdGraba->setEnabled(true);
    m_pendFila = m_pendCol = -1;
    entraCelda();
}

void frmAsienAdo::AnadeLineaAlFinal()
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    dejaCelda(r, c);
    m_llenando = true;
    const int n = Flex1->rowCount() + 1;
    Flex1->setRowCount(n);
    copiaFila(r + 1, n);
    ponCelda(n, kColRecno, QStringLiteral("0"));
    ponCelda(n, kColMarca, QStringLiteral("MOD"));
    ponCelda(n, kColOrden, QString::number(n));
    ponCelda(n, kColTipoMvto, QStringLiteral("M"));
    PintaLineaGrid(n);
    aLineaNueva(n);
}

void frmAsienAdo::IntercalaLinea()
{
    const int r = Flex1->currentRow();
    const int c = Flex1->currentColumn();
    dejaCelda(r, c);
    m_llenando = true;
    const int n = Flex1->rowCount() + 1;
    Flex1->setRowCount(n);
    for (int k = n; k >= r + 2; --k) {
        copiaFila(k - 1, k);
        if (k != r + 2)
            PintaLineaGrid(k);
    }
    const int nueva = r + 2;
    ponCelda(nueva, kColRecno, QStringLiteral("0"));
    ponCelda(nueva, kColMarca, QStringLiteral("MOD"));
    ponCelda(nueva, kColOrden, QString::number(nueva));
    ponCelda(nueva, kColPts, FormateaImporte(Importe()));
    PintaLineaGrid(nueva);
    aLineaNueva(nueva);
}

void frmAsienAdo::anchoColumna(int col, int pixeles)
{
    if (m_llenando || Flex1->isColumnHidden(col) || col < 0 || col >= m_layout.ultima())
        return;
    int twips = int(pixeles * 1440.0 / Flex1->logicalDpiX() + 0.5);
    if (twips < 100) {
        twips = 100;
        m_llenando = true;
        Flex1->setColumnWidth(col, TwipsAPixeles(Flex1, 100));
        m_llenando = false;
    }
    if (DiColPgm(m_layout, col, 2).toInt() == twips)
        return;
    m_layout.fila(col + 1).e3 = cuatro(twips);
    GetPutArrayFlexGrid(QStringLiteral("P"), m_layout);
}

// ---- Save and delete ----

void frmAsienAdo::cmdGraba_Propio()
{
    CabeceraPlantilla cab { texto(1), txtTxAs->text(), txtCdCnt->text(),
        cmbFormu->currentIndex() >= 0 ? cmbFormu->currentText() : QString() };
    QList<LineaPlantilla> lineas;
    for (int k = 1; k <= numLineas(); ++k)
        lineas << linea(k);
    const std::optional<FalloPlantilla> f = ControlaCabeceraPlantilla(cab, lineas, columnasControladas());
    rellena(txtCdCnt, cab.CdCnt);
    if (f) {
        switch (f->campo) {
        case FalloPlantilla::TxAs: ponFoco(txtTxAs); break;
        case FalloPlantilla::CdCnt: ponFoco(txtCdCnt); break;
        case FalloPlantilla::Formulario: cmbFormu->setFocus(); break;
        case FalloPlantilla::Linea: {
            const int k = f->fila + 1;
            ponCelda(k, kColMarca, QStringLiteral("ERR"));
            m_llenando = true;
            Flex1->setCurrentCell(f->fila, qMax(columna(f->columna), fijas()));
            PintaLineaGrid(k);
            m_pendFila = m_pendCol = -1;
            m_llenando = false;
            Flex1->setFocus();
            entraCelda();
            break;
        }
        }
        return;
    }
    if (!ControlaFormulario(cab.QueImpto, cab.CdCnt, lineas))
        return;
    if (GrabaPlantilla(cab, lineas, m_huella) != ResultadoGrabaPlantilla::Grabada)
        return;
    cmdGraba->setEnabled(false);
    vuelveACodigo();
}

void frmAsienAdo::cmdAnula_Propio()
{
    const int r0 = Flex1->currentRow();
    const int c0 = Flex1->currentColumn();
    const bool antes = m_llenando;
    m_llenando = true;
    const QList<QTableWidgetSelectionRange> sel = Flex1->selectedRanges();
    int desde = r0, hasta = r0;
    if (!sel.isEmpty()) {
        desde = sel[0].topRow();
        hasta = sel[0].bottomRow();
    }
    const QString n = QString::number(hasta - desde + 1);
    if (MuestraCaja(SaltosDeLinea(4) + "¿Está SEGURO de Borrar o Activar" + SaltosDeLinea(1) + "la o las " + n
                + " Lineas Seleccionadas?" + SaltosDeLinea(3),
            vbYesNo + vbQuestion + vbDefaultButton2, "Permiso para BORRAR o Activar " + n + " Lineas")
        == vbYes) {
        for (int r = desde; r <= hasta; ++r) {
            const int k = r + 1;
            ponCelda(k, kColMarca, celda(k, kColMarca) == QLatin1String("DEL") ? QStringLiteral("MOD") : QStringLiteral("DEL"));
            PintaLineaGrid(k);
        }
    }
    Flex1->setCurrentCell(r0, c0);
    Flex1->clearSelection();
    m_pendFila = m_pendCol = -1;
    Flex1->setFocus();
    cmdAnula->setEnabled(false);
    cmdGraba->setEnabled(true);
    m_llenando = antes;
    dejaCelda(r0, c0);
    m_pendFila = m_pendCol = -1;
    if (r0 >= 0 && c0 >= 0)
        colores(r0, c0, kEdi, kEdiLetra);

    for (int k = 1; k <= numLineas(); ++k)
        if (celda(k, kColMarca) != QLatin1String("DEL"))
            return;
    if (MuestraCaja(SaltosDeLinea(4) + "Asiento sin lineas en su plantilla" + SaltosDeLinea(2)
                + "           ¿DESEA BORRAR LA PLANTILLA?" + SaltosDeLinea(3),
            vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Asiento sin Lineas de Plantilla ¿Se puede borrar?"))
        != vbYes)
        return;
    if (MuestraCaja(SaltosDeLinea(4) + "Ultima Oportunidad:" + SaltosDeLinea(2) + "¿Realmente Anula la Plantilla?"
                + SaltosDeLinea(4),
            vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("¿Desea ANULAR la plantilla?"))
        == vbYes)
        BorraPlantilla(texto(1));
    cmdGraba->setEnabled(false);
    vuelveACodigo();
}

bool frmAsienAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o == Flex1 && e->type() == QEvent::KeyPress)
        return teclaGrid(static_cast<QKeyEvent*>(e));
    if (o == Flex1 && e->type() == QEvent::FocusIn && !m_llenando && Flex1->currentRow() >= 0)
        entraCelda();
    if (o == cmbQueImptos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Down) {
            cmbQueImptos->showPopup();
            return true;
        }
        if (k->key() == Qt::Key_Up)
            return false;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Delete) {
            if (k->key() == Qt::Key_Delete)
                cmbQueImptos->setCurrentIndex(-1);
            if (!m_fresco)
                TxtCelda->setText(cmbQueImptos->currentIndex() >= 0 ? cmbQueImptos->currentText() : QString());
            Flex1->setFocus();
        }
        cmbQueImptos->hide();
        return true;
    }
    if (o == cmbFormu) {
        if (e->type() == QEvent::FocusIn) {
            ponObjetivo(QString());
            lblNormas1->setText(QStringLiteral("Seleccionar Formulario Especial que debe utilizarse  en este Asiento"));
            cmbFormu->setToolTip(lblNormas1->text());
            lblNormas2->setText(kEnterSiguiente);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Down) {
                cmbFormu->showPopup();
            } else if (k->key() == Qt::Key_Up) {
                return false;
            } else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                if (Flex1->rowCount() > 0) {
                    m_llenando = true;
                    Flex1->setCurrentCell(0, fijas());
                    m_llenando = false;
                    Flex1->setFocus();
                    entraCelda();
                }
            } else if (k->key() == Qt::Key_Delete) {
                cmbFormu->setCurrentIndex(-1);
            }
            return true;
        }
    }
    return MantenimientoFichero::eventFilter(o, e);
}

} // namespace velmor
