#include "settlement/frmPreliq.h"
#include "settlement/frmImprePreLiq.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

const QString kFormato = QStringLiteral("dd/MM/yyyy");
const QColor kNormal(Qt::white);
const QColor kActual(255, 255, 192);
const QColor kAnulado(Qt::lightGray);

// Titles and widths (twips) of the twelve columns; 0 hides.
struct Columna {
    const char* titulo;
    int ancho;
};
constexpr Columna kColumnas[] = { { "", 0 }, { "", 300 }, { "Recno", 0 }, { "Cola", 0 }, { "Co", 285 },
    { "TxCoCon", 1470 }, { "Vto", 975 }, { "Tv", 300 }, { "Importe", 885 }, { "TxCoKum", 3705 }, { "Col", 540 },
    { "CdPro", 600 } };

QString marco(const QString& t, int antes, int despues)
{
    return SaltosDeLinea(antes) + t + SaltosDeLinea(despues);
}

} // namespace

frmPreliq::frmPreliq(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreliq"));
    setWindowTitle(QStringLiteral("Confección de Preliquidaciones"));
    construye();
    txtCdCnt->setText(VlrIniCntLiquid(QStringLiteral("G")));
    PonEstadoPreliq(QStringLiteral("P"));
}

void frmPreliq::construye()
{
    auto* g = new QGridLayout;
    int f = 0;
    const auto fila = [&](const QString& etiqueta, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(etiqueta, this), f, 0);
        g->addWidget(w, f, 1);
        if (extra)
            g->addWidget(extra, f, 2);
        ++f;
    };
    txtCdFin = new QLineEdit(this);
    txtCdFin->setMaxLength(3);
    lblTxFin = new QLabel(this);
    fila(QStringLiteral("Finca"), txtCdFin, lblTxFin);
    for (int i = 1; i <= 2; ++i) {
        txtFecha[i] = new QLineEdit(this);
        txtFecha[i]->setMaxLength(10);
    }
    fila(QStringLiteral("Fecha Movimientos"), txtFecha[1]);
    fila(QStringLiteral("Fecha Liquidación"), txtFecha[2]);
    txtCdCnt = new QLineEdit(this);
    lblTxCnt = new QLabel(this);
    fila(QStringLiteral("Asiento"), txtCdCnt, lblTxCnt);
    txtTipLiq = new QLineEdit(this);
    txtTipLiq->setMaxLength(1);
    fila(QStringLiteral("Tipo de Liquidacion"), txtTipLiq);
    chkIncluOmi = new QCheckBox(QStringLiteral("Incluir Movimientos"), this);
    chkUnion = new QCheckBox(QStringLiteral("Unir Conceptos con Igual Código"), this);
    g->addWidget(chkIncluOmi, f, 0);
    g->addWidget(chkUnion, f++, 1);

    Flex1 = new QTableWidget(0, 12, this);
    QStringList titulos;
    for (const Columna& c : kColumnas)
        titulos << QString::fromLatin1(c.titulo);
    Flex1->setHorizontalHeaderLabels(titulos);
    for (int c = 0; c < 12; ++c) {
        Flex1->setColumnHidden(c, kColumnas[c].ancho == 0);
        Flex1->setColumnWidth(c, kColumnas[c].ancho / 15);
    }
    Flex1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    connect(Flex1, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { cambiaMarca(r + 1); });

    lblNormas = new QLabel(this);
    cmdSigue = new QPushButton(QStringLiteral("Continuar"), this);
    cmdGraba = new QPushButton(QStringLiteral("Grabar"), this);
    cmdUndo = new QPushButton(QStringLiteral("Deshacer"), this);
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : { cmdSigue, cmdGraba, cmdUndo, cmdSalir })
        botones->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(Flex1, 1);
    v->addWidget(lblNormas);
    v->addLayout(botones);
    resize(900, 600);

    connect(txtCdFin, &QLineEdit::textChanged, this, &frmPreliq::cambioFinca);
    connect(txtCdCnt, &QLineEdit::textChanged, this, &frmPreliq::cambioContador);
    connect(txtTipLiq, &QLineEdit::textEdited, this, [this](const QString& t) { txtTipLiq->setText(t.toUpper()); });
    connect(cmdSigue, &QPushButton::clicked, this, [this] { sigue(); });
    connect(cmdGraba, &QPushButton::clicked, this, [this] { graba(); });
    connect(cmdUndo, &QPushButton::clicked, this, [this] { PonEstadoPreliq(QStringLiteral("P")); });
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::close);
}

void frmPreliq::PonEstadoPreliq(const QString& modo)
{
    m_estado = modo;
    const bool entrada = modo == QLatin1String("P");
    for (QWidget* w : std::initializer_list<QWidget*> { txtCdFin, txtFecha[1], txtFecha[2], txtCdCnt, txtTipLiq,
             chkIncluOmi, chkUnion, cmdSigue })
        w->setEnabled(entrada);
    cmdGraba->setEnabled(!entrada);
    cmdUndo->setEnabled(!entrada);
    cmdSalir->setEnabled(entrada);
    Flex1->setEnabled(!entrada);
    if (entrada) {
        chkIncluOmi->setChecked(true);
        chkUnion->setChecked(true);
        Flex1->setRowCount(0);
        Flex1->hide();
        m_quitaPreparacion = false;
    }
}

void frmPreliq::cambioFinca()
{
    const QString cd = txtCdFin->text();
    const QString m = ControlaFincaPreliq(cd);
    lblTxFin->setText(m);
    if (!m.isEmpty() || cd.isEmpty())
        return;
    const Base& kum = Estado().DaoBaseKum;
    const QVariant fe = ValorUnico(kum,
        QStringLiteral("SELECT FeFraHono FROM ") + kum.tabla(QStringLiteral("Finca")) + QStringLiteral(" WHERE CdFin = ?"),
        { cd });
    const QDate d = fe.isNull() ? QDate() : FechaDe(fe);
    if (d.isValid() && d.year() > 1899) {
        txtFecha[1]->setText(d.toString(kFormato));
        txtFecha[2]->setText(d.toString(kFormato));
    }
    txtTipLiq->setText(QStringLiteral("O"));
}

void frmPreliq::cambioContador()
{
    const ContadorPreliq c
        = ControlaContadorPreliq(txtCdCnt->text(), QDate::fromString(txtFecha[2]->text(), kFormato));
    lblTxCnt->setText(c.mensaje.isEmpty() ? c.txCnt : c.mensaje);
}

bool frmPreliq::aviso(const QString& texto, QWidget* foco)
{
    lblNormas->setText(texto);
    MuestraCaja(marco(texto, 6, 6), vbInformation, texto);
    if (foco)
        foco->setFocus();
    return false;
}

bool frmPreliq::sigue()
{
    const QString cdFin = txtCdFin->text();
    QString m = ControlaFincaPreliq(cdFin);
    if (!m.isEmpty())
        return aviso(m, txtCdFin);
    const QString tipo = txtTipLiq->text();
    for (int i = 1; i <= 2; ++i) {
        m = ControlaFechaPreliq(i, txtFecha[1]->text(), txtFecha[2]->text(), tipo);
        if (!m.isEmpty())
            return aviso(m, txtFecha[i]);
    }
    const QDate fecha = QDate::fromString(txtFecha[2]->text(), kFormato);
    const ContadorPreliq c = ControlaContadorPreliq(txtCdCnt->text(), fecha);
    lblTxCnt->setText(c.mensaje.isEmpty() ? c.txCnt : c.mensaje);
    if (!c.mensaje.isEmpty())
        return aviso(c.mensaje, txtCdCnt);
    m = ControlaFasePreliq(cdFin, tipo, fecha);
    if (!m.isEmpty())
        return aviso(m, m.startsWith(QLatin1String("Solo")) ? txtTipLiq : txtCdFin);
    if (!NdLiqExistente(cdFin, tipo, fecha).isEmpty()) {
        const QString t = (tipo == QLatin1String("E")   ? QStringLiteral("Ya existe Liquidación Extraordinaria con fecha ")
                              : tipo == QLatin1String("D") ? QStringLiteral("Ya existe Liquidación de Deposito con fecha ")
                                                           : QStringLiteral("Ya existe Liquidación Ordinaria con fecha "))
            + txtFecha[2]->text();
        lblNormas->setText(t);
        if (MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5) + QStringLiteral("¿Desea Anular la Anterior?") + SaltosDeLinea(6),
                vbYesNo + vbQuestion + vbDefaultButton2, t)
            != vbYes) {
            txtCdFin->setFocus();
            return false;
        }
    }
    m_quitaPreparacion = false;
    const int previas = CuentaLineasPreparadas(cdFin);
    if (previas > 0) {
        const QString t = QStringLiteral("Hay ") + QString::number(previas) + QStringLiteral(" Lineas Preparadas Anteriormente");
        if (MuestraCaja(SaltosDeLinea(6) + t + SaltosDeLinea(5) + QStringLiteral("Antes de Seguir, ¿Quita esa Preparacion?")
                    + SaltosDeLinea(6),
                vbYesNo + vbQuestion, t)
            != vbYes) {
            MuestraCaja(marco(t, 6, 4), vbInformation, t);
            txtCdFin->setFocus();
            return false;
        }
        // Dropped inside the save's transaction.
        m_quitaPreparacion = true;
    }
    lblNormas->setText(QStringLiteral("Busca Movimientos Solicitados"));
    QList<LineaPreliq> l;
    if (!BuscaMovtosPreliq(cdFin, QDate::fromString(txtFecha[1]->text(), kFormato), chkIncluOmi->isChecked(), l)) {
        MuestraErrorProducido();
        return false;
    }
    if (l.isEmpty()) {
        MuestraCaja(marco(QStringLiteral("No se ha seleccionado Ningún Movimiento"), 5, 6), vbCritical,
            QStringLiteral("No existen Movimientos con esos criterios"));
        return false;
    }
    lblNormas->setText(QStringLiteral("Encontrados <") + QString::number(l.size()) + QStringLiteral("> Movimientos"));
    rellena(l);
    PonEstadoPreliq(QStringLiteral("G"));
    Flex1->setCurrentCell(0, 9);
    Flex1->setFocus();
    return true;
}

void frmPreliq::rellena(const QList<LineaPreliq>& l)
{
    Flex1->setRowCount(0);
    Flex1->setRowCount(int(l.size()));
    for (int r = 0; r < l.size(); ++r) {
        const LineaPreliq& x = l.at(r);
        const QStringList celdas { QString(), x.marca, QString::number(x.recno), QString::number(x.cola), x.co,
            x.txCoCon, x.vto, x.tv, x.importe, x.txCoKum, x.col, x.cdPro };
        for (int c = 0; c < 12; ++c) {
            auto* it = new QTableWidgetItem(celdas.at(c));
            if (c < 9)
                it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c == 8)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Flex1->setItem(r, c, it);
        }
        pintaFila(r + 1);
    }
    Flex1->show();
}

void frmPreliq::pintaFila(int fila)
{
    const int r = fila - 1;
    const bool incluida = Flex1->item(r, 1)->text() == Constantes().DibujoCarita;
    const QColor c = !incluida                                                   ? kAnulado
        : chkUnion->isChecked() && Flex1->item(r, 3)->text() != QLatin1String("0") ? kActual
                                                                                  : kNormal;
    for (int k = 9; k < 12; ++k)
        Flex1->item(r, k)->setBackground(c);
}

void frmPreliq::cambiaMarca(int fila)
{
    if (fila < 1 || fila > Flex1->rowCount())
        return;
    QTableWidgetItem* it = Flex1->item(fila - 1, 1);
    it->setText(it->text() == Constantes().DibujoCarita ? QString() : Constantes().DibujoCarita);
    pintaFila(fila);
}

QList<LineaPreliq> frmPreliq::lineas() const
{
    QList<LineaPreliq> l;
    for (int r = 0; r < Flex1->rowCount(); ++r) {
        const auto t = [&](int c) { return Flex1->item(r, c)->text(); };
        LineaPreliq x;
        x.marca = t(1);
        x.recno = t(2).toInt();
        x.cola = t(3).toInt();
        x.co = t(4);
        x.txCoCon = t(5);
        x.vto = t(6);
        x.tv = t(7);
        x.importe = t(8);
        x.txCoKum = t(9);
        x.col = t(10);
        x.cdPro = t(11);
        l << x;
    }
    return l;
}

bool frmPreliq::graba()
{
    if (m_estado != QLatin1String("G"))
        return false;
    QList<LineaPreliq> l = lineas();
    const RechazoPreliq r = ControlaLineasPreliq(txtCdFin->text(), txtTipLiq->text(), l);
    // The "000" form written back, as far as the check went.
    for (int i = 0; i < l.size(); ++i) {
        Flex1->item(i, 10)->setText(l.at(i).col);
        Flex1->item(i, 11)->setText(l.at(i).cdPro);
    }
    if (!r.mensaje.isEmpty()) {
        Flex1->setCurrentCell(r.fila, r.columna);
        MuestraCaja(marco(r.mensaje, 6, 4), vbInformation, r.mensaje);
        Flex1->setFocus();
        return false;
    }
    const QString q = QStringLiteral("Permiso para grabar la PreLiquidación");
    if (MuestraCaja(marco(q, 6, 5), vbYesNo + vbQuestion + vbDefaultButton2, q) != vbYes)
        return false;
    ParametrosPreliq p;
    p.cdFin = txtCdFin->text();
    p.tipo = txtTipLiq->text();
    p.fechaTexto = txtFecha[2]->text();
    p.fechaLiq = QDate::fromString(p.fechaTexto, kFormato);
    p.cdCnt = txtCdCnt->text();
    p.unir = chkUnion->isChecked();
    p.quitaPreparacion = m_quitaPreparacion;
    setEnabled(false);
    lblNormas->setText(QStringLiteral("Guarda los Movimientos de la PreLiquidación"));
    const FinPreliq fin = GrabaPreLiquidacion(p, l);
    setEnabled(true);
    if (fin != FinPreliq::Hecha)
        return false;
    LanzaImprePreLiq(p.cdFin, p.tipo, p.fechaTexto);
    PonEstadoPreliq(QStringLiteral("P"));
    return true;
}

void frmPreliq::closeEvent(QCloseEvent* e)
{
    if (m_estado == QLatin1String("G")) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

} // namespace velmor
