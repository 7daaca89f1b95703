#include "layouts/frmConfigDoctosAdo.h"

#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/CargaModeloListado.h"
#include "layouts/FunConfImpre.h"
#include "layouts/PintaLogoModelo.h"
#include "platform/Impresora.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/Twips.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

namespace velmor
{

// The sheet: the printer's page with the first document's labels and the copies.
class HojaDoctoWidget : public QWidget
{
public:
    HojaDoctoWidget(HojaDocto& h, frmConfigDoctosAdo* ventana, QWidget* padre)
        : QWidget(padre)
        , m_hoja(h)
        , m_ventana(ventana)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }
    // The label under a sheet point, the frontier included; -1 for the bare sheet.
    int CampoEn(QPoint t) const
    {
        for (int i = HojaDocto::kCampos; i >= 0; --i) {
            const EtiquetaHoja& e = m_hoja.lblCam[i];
            if (e.visible && QRect(e.left, e.top, std::max(e.width, 60), std::max(e.height, 60)).contains(t))
                return i;
        }
        return -1;
    }
    QPoint aTwips(QPointF p) const { return QPoint(int(std::lround(p.x() / escala())), int(std::lround(p.y() / escala()))); }
    double escala() const { return logicalDpiX() / 1440.0; }
    void ajusta() { resize(int(m_hoja.AnchoHoja * escala()) + 1, int(m_hoja.AltoHoja * escala()) + 1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        const double k = escala();
        LienzoTwips l(&p, k);
        l.PonPapelPantalla(m_hoja.AnchoHoja, m_hoja.AltoHoja);
        RecnoLogo() = m_hoja.RecnoLogo;
        PintaLogoModelo(l, 0);
        PintaDocumentos(m_hoja, l, 1);
        p.setPen(Qt::black);
        for (int s = 0; s < 2; ++s)
            if (m_hoja.SeparaVisible[s])
                p.drawLine(QPointF(0, m_hoja.SeparaY[s] * k), QPointF(m_hoja.lblCam[0].width * k, m_hoja.SeparaY[s] * k));
        const auto caja = [&](const EtiquetaHoja& e) { return QRectF(e.left * k, e.top * k, e.width * k, e.height * k); };
        for (int i = 0; i <= HojaDocto::kCampos; ++i) {
            const EtiquetaHoja& e = m_hoja.lblCam[i];
            if (!e.visible)
                continue;
            if (e.opaca)
                p.fillRect(caja(e), palette().button());
            if (e.borde) {
                p.setPen(Qt::black);
                p.drawRect(caja(e));
            }
            l.PonFuente(e.fuente);
            l.PonColor(e.color);
            const int x = e.alineacion == Alineacion::Derecha ? e.left + e.width - l.AnchoTexto(e.caption) : e.left;
            l.Texto(x, e.top, e.caption);
        }
        if (m_arrastrando) {
            const EtiquetaHoja& e = m_hoja.lblCam[m_arrastre];
            p.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
            p.drawRect(QRectF((m_punto.x() - m_agarre.x()) * k, (m_punto.y() - m_agarre.y()) * k, e.width * k, e.height * k));
        }
    }
    void mousePressEvent(QMouseEvent* ev) override
    {
        if (m_ventana->txtMovil->isVisible()) {
            m_ventana->txtMovil->setFocus();
            return;
        }
        const QPoint t = aTwips(ev->position());
        const int el = CampoEn(t);
        if (el < 0)
            return;
        if (ev->button() == Qt::RightButton) {
            if (QMenu* m = m_ventana->MenuDe(el))
                m->exec(ev->globalPosition().toPoint());
            return;
        }
        if (ev->button() != Qt::LeftButton || el == 0)
            return;
        m_ventana->ElementoEnMenu = el;
        m_arrastre = el;
        m_agarre = t - QPoint(m_hoja.lblCam[el].left, m_hoja.lblCam[el].top);
        m_punto = t;
        m_arrastrando = true;
    }
    void mouseMoveEvent(QMouseEvent* ev) override
    {
        const QPoint t = aTwips(ev->position());
        if (m_ventana->txtMovil->isVisible())
            m_ventana->txtMovil->setFocus();
        const int el = CampoEn(t);
        m_ventana->lblNormas->setText(el >= 0 ? m_hoja.lblCam[el].toolTip : m_hoja.ToolTipHoja);
        if (m_arrastrando) {
            m_punto = t;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* ev) override
    {
        if (!m_arrastrando || ev->button() != Qt::LeftButton)
            return;
        m_arrastrando = false;
        const QPoint t = aTwips(ev->position());
        const QPoint nuevo = t - m_agarre;
        // On a field (the frontier included) the bottom edge is tested, on the sheet the top.
        if (MueveCampoDocto(m_hoja, m_arrastre, nuevo.x(), nuevo.y(), CampoEn(t) >= 0))
            m_ventana->HojaCambiada();
        update();
    }

private:
    HojaDocto& m_hoja;
    frmConfigDoctosAdo* m_ventana;
    int m_arrastre = 0;
    QPoint m_agarre;
    QPoint m_punto;
    bool m_arrastrando = false;
};

namespace
{

// The in-place editor: Enter writes the text, Escape undoes then closes.
class EditorDocto : public QLineEdit
{
public:
    EditorDocto(frmConfigDoctosAdo* ventana, QWidget* padre)
        : QLineEdit(padre)
        , m_ventana(ventana)
    {
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter || ev->key() == Qt::Key_Escape) {
            m_ventana->TeclaEdicion(ev->key());
            return;
        }
        QLineEdit::keyPressEvent(ev);
    }

private:
    frmConfigDoctosAdo* m_ventana;
};

// A picture button: the style's icon, its use in the tooltip.
QPushButton* boton(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono, const QString& ayuda, const QRect& r)
{
    auto* b = new QPushButton(padre);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setIconSize(QSize(24, 24));
    b->setObjectName(QLatin1String(nombre));
    b->setToolTip(ayuda);
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
}

DialogosConfigDoctos& dialogos()
{
    static DialogosConfigDoctos d;
    return d;
}

bool dialogoFuente(FuenteTwips& f, qint32& color, QWidget* padre)
{
    QFont q(f.nombre);
    q.setPointSizeF(f.tamano > 0 ? f.tamano : 10);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    q.setStrikeOut(f.tachado);
    bool ok = false;
    const QFont elegida = QFontDialog::getFont(&ok, q, padre);
    if (!ok)
        return false;
    const QColor c = QColorDialog::getColor(ColorWindows(color), padre);
    if (c.isValid())
        color = qint32(c.red() | (c.green() << 8) | (c.blue() << 16));
    f.nombre = elegida.family();
    f.tamano = elegida.pointSizeF();
    f.negrita = elegida.bold();
    f.cursiva = elegida.italic();
    f.subrayado = elegida.underline();
    f.tachado = elegida.strikeOut();
    return true;
}

bool dialogoImpresora(QPrinter& impresora, QWidget* padre)
{
    QPrintDialog d(&impresora, padre);
    return d.exec() == QDialog::Accepted;
}

void seleccionaTexto(QComboBox* c, const QString& texto)
{
    c->setCurrentIndex(texto.isEmpty() ? -1 : c->findText(texto, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QStringList consultaCodigos(const QString& campo, const QString& documento, bool porDocumento)
{
    const Base& b = Estado().BaseListaTbq;
    QStringList r;
    QVariantList valores { QStringLiteral("U") };
    QString sql = QStringLiteral("SELECT DISTINCT ") + campo + QStringLiteral(" FROM ") + b.tabla(QStringLiteral("DEFINELISTA2"))
        + QStringLiteral(" WHERE ZonaCampo = ? AND Cola = 0");
    if (porDocumento) {
        sql += QStringLiteral(" AND QueListado = ?");
        valores << documento;
    }
    sql += QStringLiteral(" ORDER BY ") + campo;
    if (auto q = Consulta(b, sql, valores)) {
        while (q->next())
            r << q->value(0).toString();
    } else
        MuestraErrorProducido();
    return r;
}

} // namespace

frmConfigDoctosAdo::frmConfigDoctosAdo(QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("frmConfigDoctosAdo"));
    setWindowTitle(QStringLiteral("Modificación, Anulación, Duplicación y/o Prueba de Documentos de la Aplicación"));
    const auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    frameCombos = new QFrame(this);
    frameCombos->setObjectName(QStringLiteral("frameCombos"));
    frameCombos->setGeometry(r(0, 0, 3855, 990));
    auto* l1 = new QLabel(QStringLiteral(" Documentos "), frameCombos);
    l1->setGeometry(r(135, 195, 1485, 300));
    auto* l2 = new QLabel(QStringLiteral("Leer Modelo"), frameCombos);
    l2->setGeometry(r(1770, 225, 1365, 255));
    auto* l3 = new QLabel(QStringLiteral("Grabar Modelo"), frameCombos);
    l3->setGeometry(r(1770, 585, 1365, 255));
    const char* ayudas[3] = { "Seleccionar el Tipo de Listado a Leer, Modificar, Anular, Duplicar y/o Listar.",
        "Seleccionar Modelo del Listado que se desee Anular, Modificar, Listar y/o Duplicar",
        "Seleccionar Modelo del Listado a Modificar, Grabar y/o Duplicar" };
    const QRect lugares[3] = { r(105, 555, 1605, 315), r(3150, 210, 630, 315), r(3150, 570, 630, 315) };
    for (int i = 0; i < 3; ++i) {
        cmbListados[i] = new QComboBox(frameCombos);
        cmbListados[i]->setObjectName(QStringLiteral("cmbListados%1").arg(i));
        cmbListados[i]->setToolTip(QString::fromUtf8(ayudas[i]));
        cmbListados[i]->setGeometry(lugares[i]);
        cmbListados[i]->setMinimumContentsLength(2);
    }
    cmbListados[2]->setEditable(true);
    cmbListados[2]->setInsertPolicy(QComboBox::NoInsert);
    // Two characters 0-9, A-Z; lower-case letters become capitals.
    connect(cmbListados[2]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        QString limpio;
        for (const QChar c : t.toUpper())
            if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
                limpio += c;
        limpio.truncate(2);
        if (limpio != t)
            cmbListados[2]->lineEdit()->setText(limpio);
        HabilitaBotonesDocto();
    });
    connect(cmbListados[2]->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        HabilitaBotonesDocto();
        if (cmdMod->isEnabled())
            cmdMod->setFocus();
        else if (cmdNew->isEnabled())
            cmdNew->setFocus();
    });
    connect(cmbListados[0], &QComboBox::activated, this, [this] {
        llenaModelos();
        HabilitaBotonesDocto();
    });
    connect(cmbListados[1], &QComboBox::currentIndexChanged, this, [this] { HabilitaBotonesDocto(); });
    connect(cmbListados[2], &QComboBox::currentIndexChanged, this, [this] { HabilitaBotonesDocto(); });

    auto* botones = new QFrame(this);
    botones->setObjectName(QStringLiteral("frameBotones"));
    botones->setGeometry(r(3915, 0, 3705, 990));
    cmdAnula = boton(botones, "cmdAnula", QStyle::SP_TrashIcon, QStringLiteral("Anula el Modelo Seleccionado"),
        r(60, 195, 690, 600));
    cmdMod = boton(botones, "cmdMod", QStyle::SP_FileDialogContentsView, QStringLiteral("Modifica Documento Existente"),
        r(765, 195, 690, 600));
    cmdNew = boton(botones, "cmdNew", QStyle::SP_FileIcon, QStringLiteral("Nuevo Modelo de Documento"),
        r(1470, 195, 690, 600));
    cmdUndo = boton(botones, "cmdUndo", QStyle::SP_ArrowBack, QStringLiteral("Anula Modificaciones y/o Digitaciones"),
        r(2175, 195, 690, 600));
    cmdGraba = boton(botones, "cmdGraba", QStyle::SP_DialogSaveButton,
        QStringLiteral("Graba los datos y/o Modificaciones del Documento"), r(2880, 195, 690, 600));
    auto* salir = new QFrame(this);
    salir->setObjectName(QStringLiteral("frameSalir"));
    salir->setGeometry(r(7680, 0, 1575, 990));
    cmdImprime = boton(salir, "cmdImprime", QStyle::SP_FileDialogDetailedView,
        QStringLiteral("Prueba de impresión (DOS HOJAS para ver salto de página) "), r(60, 195, 690, 600));
    cmdSalir = boton(salir, "cmdSalir", QStyle::SP_DialogCloseButton, QStringLiteral("Finaliza la Ejecucion del Programa Actual"),
        r(780, 195, 690, 600));

    lblNormas = new QLabel(this);
    lblNormas->setObjectName(QStringLiteral("lblNormas"));
    lblNormas->setGeometry(r(0, 1035, 9255, 255));

    frameDeLaPicture = new QScrollArea(this);
    frameDeLaPicture->setObjectName(QStringLiteral("frameDeLaPicture"));
    frameDeLaPicture->setGeometry(r(105, 1350, 9150, 5000));
    frameDeLaPicture->setBackgroundRole(QPalette::Dark);
    PictureHoja = new HojaDoctoWidget(m_hoja, this, frameDeLaPicture);
    PictureHoja->setObjectName(QStringLiteral("PictureHoja"));
    frameDeLaPicture->setWidget(PictureHoja);
    txtMovil = new EditorDocto(this, PictureHoja);
    txtMovil->setObjectName(QStringLiteral("txtMovil"));
    txtMovil->setMaxLength(kLargoTxLin);
    txtMovil->setVisible(false);
    connect(txtMovil, &QLineEdit::textChanged, this, [this] {
        if (txtMovil->isVisible())
            cmdGraba->setEnabled(true);
    });

    // The sheet is one page of the program's printer.
    QPrinter& impresora = ImpresoraPrograma();
    if (const int a = AnchoPapelTwips(impresora); a > 0)
        m_hoja.AnchoHoja = a;
    if (const int a = AltoPapelTwips(impresora); a > 0)
        m_hoja.AltoHoja = a;
    PictureHoja->ajusta();

    connect(cmdNew, &QPushButton::clicked, this, [this] { CambiaModoDisenoDocto(QStringLiteral("G")); });
    connect(cmdMod, &QPushButton::clicked, this, &frmConfigDoctosAdo::modifica);
    connect(cmdGraba, &QPushButton::clicked, this, &frmConfigDoctosAdo::graba);
    connect(cmdAnula, &QPushButton::clicked, this, &frmConfigDoctosAdo::anula);
    connect(cmdUndo, &QPushButton::clicked, this, &frmConfigDoctosAdo::deshaz);
    connect(cmdImprime, &QPushButton::clicked, this, &frmConfigDoctosAdo::imprime);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::accept);

    for (QComboBox* c : cmbListados)
        c->setCurrentIndex(-1);
    CambiaModoDisenoDocto(QStringLiteral("P"));
}

frmConfigDoctosAdo::~frmConfigDoctosAdo() = default;

void frmConfigDoctosAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_primera)
        return;
    m_primera = false;
    primeraActivacion();
}

void frmConfigDoctosAdo::primeraActivacion()
{
    ColocaFormulario(this, 0);
    CambiaModoDisenoDocto(QStringLiteral("P"));
    for (QPushButton* b : { cmdAnula, cmdMod, cmdNew, cmdUndo, cmdGraba, cmdImprime })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    const QStringList documentos = consultaCodigos(QStringLiteral("QueListado"), QString(), false);
    if (documentos.isEmpty()) {
        MuestraCaja(QStringLiteral("No existe ningun Documento"), vbOKOnly, QString());
        ReiniciaDisenoDocto();
        return;
    }
    cmbListados[0]->clear();
    cmbListados[0]->addItems(documentos);
    cmbListados[0]->setCurrentIndex(-1);
    if (QueListado.isEmpty()) {
        cmbListados[0]->setEnabled(true);
        cmbListados[0]->setFocus();
        lblNormas->setText(QStringLiteral("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
        return;
    }
    cmbListados[0]->setEnabled(false);
    const int i = cmbListados[0]->findText(QueListado, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0) {
        MuestraCaja(QStringLiteral("No existe Listado ") + QueListado, vbOKOnly, QString());
        ReiniciaDisenoDocto();
        return;
    }
    cmbListados[0]->setCurrentIndex(i);
    cmbListados[1]->setFocus();
    llenaModelos();
}

void frmConfigDoctosAdo::llenaModelos()
{
    lblNormas->setText(QStringLiteral("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
    const QString lee = cmbListados[1]->currentText();
    const QString graba = cmbListados[2]->currentIndex() >= 0 ? cmbListados[2]->currentText() : QString();
    cmbListados[1]->setCurrentIndex(-1);
    cmbListados[2]->setCurrentIndex(-1);
    cmbListados[2]->setEditText(QString());
    const QStringList modelos = cmbListados[0]->currentIndex() < 0
        ? QStringList()
        : consultaCodigos(QStringLiteral("QueModelo"), cmbListados[0]->currentText(), true);
    if (modelos.isEmpty())
        return;
    cmbListados[1]->clear();
    cmbListados[2]->clear();
    for (const QString& m : modelos) {
        cmbListados[1]->addItem(m);
        if (m != QLatin1String("00"))
            cmbListados[2]->addItem(m);
    }
    seleccionaTexto(cmbListados[1], lee);
    seleccionaTexto(cmbListados[2], graba);
    if (cmbListados[2]->currentIndex() < 0)
        cmbListados[2]->setEditText(QString());
}

void frmConfigDoctosAdo::HabilitaBotonesDocto()
{
    for (QPushButton* b : { cmdAnula, cmdMod, cmdNew, cmdUndo, cmdGraba, cmdImprime })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    if (m_editando || cmbListados[0]->currentIndex() < 0 || cmbListados[1]->currentIndex() < 0)
        return;
    const QString graba = cmbListados[2]->currentText();
    if (graba.size() != 2)
        return;
    bool ok = false;
    const bool existe = ExisteFronteraModelo(cmbListados[0]->currentText(), graba, &ok);
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    (existe ? cmdMod : cmdNew)->setEnabled(true);
}

void frmConfigDoctosAdo::CambiaModoDisenoDocto(const QString& modo)
{
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdGraba->setEnabled(false);
    if (modo.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0) {
        m_editando = false;
        txtMovil->setVisible(false);
        cmdAnula->setEnabled(false);
        cmdUndo->setEnabled(false);
        cmdImprime->setEnabled(false);
        cmdSalir->setEnabled(true);
        frameDeLaPicture->setVisible(false);
        setFixedSize(RectTwips(this, 0, 0, 9375, 1035 + 255 + DimeAltoBandaAzul()).size());
        return;
    }
    frameCombos->setEnabled(false);
    m_hoja.QueListado = cmbListados[0]->currentText();
    m_hoja.QueModeloLee = cmbListados[1]->currentText();
    m_hoja.QueModeloGraba = cmbListados[2]->currentText();
    m_hoja.Cambiado = false;
    if (!LeeModeloDocto(m_hoja)) {
        ReiniciaDisenoDocto();
        return;
    }
    setFixedSize(RectTwips(this, 0, 0, 9375, 1350 + 5000 + DimeAltoBandaAzul()).size());
    m_editando = true;
    frameDeLaPicture->setVisible(true);
    cmdAnula->setEnabled(m_hoja.QueModeloLee != QLatin1String("00") && m_hoja.QueModeloLee == m_hoja.QueModeloGraba);
    cmdUndo->setEnabled(true);
    cmdImprime->setEnabled(true);
    cmdSalir->setEnabled(false);
    m_hoja.Cambiado = m_hoja.QueModeloLee != m_hoja.QueModeloGraba;
    cmdGraba->setEnabled(m_hoja.Cambiado);
    muestraHoja();
    PictureHoja->setFocus();
}

void frmConfigDoctosAdo::ReiniciaDisenoDocto()
{
    frameCombos->setEnabled(true);
    CambiaModoDisenoDocto(QStringLiteral("P"));
    if (cmbListados[0]->isEnabled()) {
        cmbListados[0]->setFocus();
        lblNormas->setText(QStringLiteral("Indicar Modelo para Anular, Ver, Modificar, Duplicar o Imprimir"));
    } else {
        cmbListados[1]->setFocus();
        llenaModelos();
    }
    HabilitaBotonesDocto();
}

void frmConfigDoctosAdo::HojaCambiada()
{
    m_hoja.Cambiado = true;
    cmdGraba->setEnabled(true);
    muestraHoja();
}

void frmConfigDoctosAdo::muestraHoja()
{
    PictureHoja->ajusta();
    PictureHoja->update();
}

QMenu* frmConfigDoctosAdo::MenuDe(int el)
{
    if (el < 0 || el > HojaDocto::kCampos || !m_hoja.lblCam[el].visible)
        return nullptr;
    delete m_menu;
    m_menu = new QMenu(this);
    QMenu* m = m_menu;
    const auto accion = [&](QMenu* menu, const QString& texto, auto&& hace, bool activa) {
        QAction* a = menu->addAction(texto);
        a->setEnabled(activa);
        connect(a, &QAction::triggered, this, [this, hace] {
            if (hace())
                HojaCambiada();
        });
        return a;
    };
    if (el == 0) {
        m->setObjectName(QStringLiteral("mnuTrozos"));
        const int n = m_hoja.Doctos();
        for (int k = 1; k <= 4; ++k)
            accion(m, k == 1 ? QStringLiteral("Hoja con &1 Documento") : QStringLiteral("Hoja con &%1 Documentos").arg(k),
                [this, k] { return CambiaDoctosHoja(m_hoja, k); }, k != n);
        return m;
    }
    ElementoEnMenu = el;
    m->setObjectName(QStringLiteral("mnuLabeles"));
    const EtiquetaHoja& e = m_hoja.lblCam[el];
    const bool impresa = e.tag.mid(1, 1) == QLatin1String("S");
    const auto toggle = [this, el] {
        if (txtMovil->isVisible())
            return false;
        CambiaImpresionDocto(m_hoja, el);
        return true;
    };
    accion(m, QStringLiteral("&Ocultar al Imprimir"), toggle, impresa);
    accion(m, QStringLiteral("&Enseñar al Imprimir"), toggle, !impresa);
    m->addSeparator();
    QAction* t = m->addAction(QStringLiteral("Cambiar &Texto"));
    t->setEnabled(impresa && !e.borde);
    connect(t, &QAction::triggered, this, [this, el] { CambiarTextoDocto(el); });
    QAction* f = m->addAction(QStringLiteral("Cambiar &Fuente y/o Color"));
    f->setEnabled(impresa);
    connect(f, &QAction::triggered, this, [this, el] { CambiarFuenteDocto(el); });
    m->addSeparator();
    const bool izquierda = e.alineacion == Alineacion::Izquierda;
    accion(m, QStringLiteral("Alinear a la &Izquierda"),
        [this, el] { return AlineaCampoDocto(m_hoja, el, Alineacion::Izquierda), true; }, impresa && !izquierda);
    QMenu* micro = m->addMenu(QStringLiteral("Micro&Ajuste"));
    micro->setEnabled(impresa);
    const QStringList textos = TextosMicroAjusteDocto(m_hoja, el);
    for (int i = 1; i <= 30; ++i)
        accion(micro, textos.at(i - 1), [this, el, i] { return MicroAjusteDocto(m_hoja, el, i); },
            (i <= 10 || (izquierda ? i <= 20 : i > 20)) && MicroAjustePosible(m_hoja, el, i));
    accion(m, QStringLiteral("Alinear a la &Derecha"),
        [this, el] { return AlineaCampoDocto(m_hoja, el, Alineacion::Derecha), true; }, impresa && izquierda);
    m->addSeparator();
    const QChar dec = e.tag.isEmpty() ? QChar() : e.tag.at(0);
    for (int k = 0; k <= 4; ++k)
        accion(m, QStringLiteral("Imprimir &%1 Decimales").arg(k), [this, el, k] { return DecimalesDocto(m_hoja, el, k), true; },
            impresa && dec != QChar(u'0' + k));
    return m;
}

void frmConfigDoctosAdo::CambiarTextoDocto(int campo)
{
    if (campo < 1 || campo > HojaDocto::kCampos)
        return;
    ElementoEnMenu = campo;
    const EtiquetaHoja& e = m_hoja.lblCam[campo];
    const double k = PictureHoja->escala();
    QFont q(e.fuente.nombre);
    q.setPointSizeF(e.fuente.tamano > 0 ? e.fuente.tamano : 10);
    q.setBold(e.fuente.negrita);
    q.setItalic(e.fuente.cursiva);
    q.setUnderline(e.fuente.subrayado);
    q.setStrikeOut(e.fuente.tachado);
    txtMovil->setFont(q);
    txtMovil->setGeometry(int(e.left * k), int(e.top * k), std::max(int(e.width * k), 60), std::max(int(e.height * k), 18));
    txtMovil->setToolTip(e.toolTip);
    m_textoEdicion = e.caption.left(kLargoTxLin);
    txtMovil->setText(m_textoEdicion);
    txtMovil->setVisible(true);
    txtMovil->setFocus();
    txtMovil->selectAll();
}

void frmConfigDoctosAdo::CambiarFuenteDocto(int campo)
{
    if (campo < 1 || campo > HojaDocto::kCampos)
        return;
    FuenteTwips f = m_hoja.lblCam[campo].fuente;
    qint32 color = m_hoja.lblCam[campo].color;
    const auto dialogo = dialogos().fuente ? dialogos().fuente : dialogoFuente;
    if (!dialogo(f, color, this))
        return;
    AplicaFuenteDocto(m_hoja, campo, f, color);
    HojaCambiada();
}

void frmConfigDoctosAdo::TeclaEdicion(int tecla)
{
    if (tecla == Qt::Key_Escape && txtMovil->text() != m_textoEdicion) {
        txtMovil->setText(m_textoEdicion);
        return;
    }
    if (tecla != Qt::Key_Escape) {
        AplicaTextoDocto(m_hoja, ElementoEnMenu, txtMovil->text());
        cmdGraba->setEnabled(true);
    }
    txtMovil->setVisible(false);
    PictureHoja->setFocus();
    muestraHoja();
}

void frmConfigDoctosAdo::modifica()
{
    if (cmbListados[2]->currentText() != QLatin1String("00")) {
        CambiaModoDisenoDocto(QStringLiteral("G"));
        return;
    }
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("El modelo '00' está generado por programa y") + SaltosDeLinea(2)
            + QStringLiteral("no se debe de modificar. Puede leerlo, pero") + SaltosDeLinea(2)
            + QStringLiteral("OBLIGATORIAMENTE debe grabar en otro modelo.") + SaltosDeLinea(5),
        vbOKOnly | vbInformation, QStringLiteral("NO DEBE DE MODIFICAR EL MODELO ORIGINAL DEL PROGRAMA"));
}

void frmConfigDoctosAdo::graba()
{
    if (GrabaModeloDocto(m_hoja, !cmbListados[0]->isEnabled()))
        ReiniciaDisenoDocto();
}

void frmConfigDoctosAdo::anula()
{
    if (AnulaModeloDocto(m_hoja))
        ReiniciaDisenoDocto();
}

void frmConfigDoctosAdo::deshaz()
{
    if (cmdGraba->isEnabled()
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones ") + SaltosDeLinea(2)
                   + QStringLiteral("Realizadas en el Diseño del Listado?") + SaltosDeLinea(3),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo Realizado"))
            != vbYes) {
        PictureHoja->setFocus();
        return;
    }
    ReiniciaDisenoDocto();
}

void frmConfigDoctosAdo::imprime()
{
    // A printer of its own: the choice lasts for this print and the system's default
    // printer stays as it is. Cancel prints nothing and keeps the sheet as it stands.
    QPrinter impresora(QPrinter::HighResolution);
    AplicaEleccionImpresora(impresora, LeeEleccionImpresora());
    const auto dialogo = dialogos().impresora ? dialogos().impresora : dialogoImpresora;
    if (!dialogo(impresora, this))
        return;
    LienzoTwips l(impresora);
    if (!l.valido()) {
        PonErr(E_FAIL_, QStringLiteral("cmdImprime"), QStringLiteral("No se puede imprimir en ") + impresora.printerName());
        MuestraErrorProducido();
        return;
    }
    ImprimePruebaDocto(m_hoja, l);
    if (!l.Termina())
        MuestraErrorProducido();
}

// Closing is the exit button's, enabled only while choosing.
void frmConfigDoctosAdo::reject()
{
    if (cmdSalir->isEnabled())
        QDialog::reject();
}

void frmConfigDoctosAdo::done(int r)
{
    GrabaPosicionForm(this);
    QueListado.clear();
    QDialog::done(r);
}

DialogosConfigDoctos PonDialogosConfigDoctos(DialogosConfigDoctos d)
{
    DialogosConfigDoctos antes = dialogos();
    dialogos() = std::move(d);
    return antes;
}

void AbreConfigDoctos(const QString& documento)
{
    frmConfigDoctosAdo w(QApplication::activeWindow());
    w.QueListado = documento;
    w.exec();
}

void InstalaConfigDoctos()
{
    PonAbridorVentana(QStringLiteral("frmConfigDoctosAdo"), [] { AbreConfigDoctos(); });
}

} // namespace velmor
