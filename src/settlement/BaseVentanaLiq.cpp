/*
 * Carries the behaviour that the settlement dialogs have in common: a derived window builds its
 * buttons, field group and run panel with the helpers, and Qt events then come back through
 * showEvent, closeEvent and eventFilter to the virtual hooks. The field group has to exist before
 * a field or label is added to it. Salir must exist before a date field loses the focus and Buscar
 * before F4 is pressed, since both are used without a null test. The free functions at the end
 * read a property and its account and turn the rows into texts.
 */
#include "settlement/BaseVentanaLiq.h"

#include "core/Estado.h"
#include "core/FunFechas.h"
#include "core/FunSemaforo.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "layouts/VentanaImpresion.h"
#include "properties/FunMayoresFinca.h"
#include "properties/SqlFincas.h"
#include "shell/CampoFecha.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace velmor
{

namespace
{

// Dynamic property that marcaEntrada writes and valorEntrada reads; the entry value thus lives on
// the field itself.
const char* const kValorEntradaLiq = "valorEntrada";

} // namespace

BaseVentanaLiq::BaseVentanaLiq(QWidget* parent, const QString& nombre, const QString& titulo)
    : QDialog(parent)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
}

void BaseVentanaLiq::coloca(int version, bool conTamano)
{
    // Kept so that guardaAlCerrar stores what was restored here: the position alone, or position
    // and size.
    m_conTamano = conTamano;
    if (conTamano)
        ColocaFormularioConTamano(this, version);
    else
        ColocaFormulario(this, version);
}

void BaseVentanaLiq::guardaAlCerrar()
{
    if (m_conTamano)
        GrabaPosicionYTamanoForm(this);
    else
        GrabaPosicionForm(this);
}

void BaseVentanaLiq::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The close is queued, so it runs from the event loop after this show event has finished.
    // alPrimeraActivacion is not reached in this case.
    if (m_sinComodos) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (!m_primeraActivacion)
        return;
    // The flag drops before the hook runs, so a show event raised from inside the hook does not
    // run it twice.
    m_primeraActivacion = false;
    alPrimeraActivacion();
}

bool BaseVentanaLiq::abreComodos(const QString& porque)
{
    if (AbreComodosListado(porque))
        return true;
    // The window is not showing yet, so the failure is only noted here and showEvent does the
    // closing.
    m_sinComodos = true;
    return false;
}

void BaseVentanaLiq::keyPressEvent(QKeyEvent* e)
{
    // The handler of QDialog would dismiss the window on Escape, so it gets the key only when
    // TragaEscape has not taken it.
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void BaseVentanaLiq::closeEvent(QCloseEvent* e)
{
    // Ignored before anything is stored: during a run the window stays open and its saved position
    // is not touched.
    if (m_corriendo) {
        e->ignore();
        return;
    }
    guardaAlCerrar();
    QDialog::closeEvent(e);
}

bool BaseVentanaLiq::eventFilter(QObject* o, QEvent* e)
{
    // Handles line edits that are direct children of the field group; other objects go to the base
    // class. The null test on the group covers events that arrive before creaMarcoDatos.
    auto* c = qobject_cast<QLineEdit*>(o);
    if (!c || !m_marcoCampos || c->parent() != m_marcoCampos)
        return QDialog::eventFilter(o, e);
    // When the date completion answers true the handling ends here, but false is returned so that
    // the field still receives the event itself.
    if (m_fechas.contains(c) && CompletaFechaAntesDeAtajo(c, e))
        return false;
    // Focus events also go on to the field, which needs them for its cursor. Past this line e is a
    // key press, which is what makes the cast below valid.
    if (focoCampo(c, e, m_fechas.contains(c)) || e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    return teclaBusca(k) || teclaCampo(c, k);
}

void BaseVentanaLiq::anadeBotones(QWidget* padre, QBoxLayout* fila, std::initializer_list<Boton> botones)
{
    // `miembro` points to one of the window's public button pointers, so a single loop can fill
    // whichever ones the caller asks for.
    struct Dato {
        QPushButton* BaseVentanaLiq::*miembro;
        const char* nombre;
        const char* texto;
    };
    // Indexed by the value of Boton, so the rows must keep the enum's order: Boton::Busca is 2 and
    // takes the third row, cmdBusca.
    static const Dato datos[] = { { &BaseVentanaLiq::cmdSigue, "cmdSigue", "&Continuar" },
        { &BaseVentanaLiq::cmdGraba, "cmdGraba", "&Grabar" }, { &BaseVentanaLiq::cmdBusca, "cmdBusca", "&Buscar" },
        { &BaseVentanaLiq::cmdUndo, "cmdUndo", "&Deshacer" }, { &BaseVentanaLiq::cmdSalir, "cmdSalir", "&Salir" },
        { &BaseVentanaLiq::cmdMnuMntos, "cmdMnuMntos", "&Mantenimientos" } };
    for (const Boton b : botones) {
        const Dato& d = datos[int(b)];
        auto* boton = new QPushButton(QString::fromLatin1(d.texto), padre);
        boton->setObjectName(QString::fromLatin1(d.nombre));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then click one of them.
        boton->setAutoDefault(false);
        fila->addWidget(boton);
        this->*d.miembro = boton;
        if (b == Boton::Busca)
            connect(boton, &QPushButton::clicked, this, [this] { busca(); });
        else if (b == Boton::Salir)
            connect(boton, &QPushButton::clicked, this, &QDialog::close);
        else if (b == Boton::Mantenimientos)
            connect(boton, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });
    }
}

QLabel* BaseVentanaLiq::creaNormas(const QString& nombre)
{
    lblNormas = new QLabel(this);
    lblNormas->setObjectName(nombre);
    lblNormas->setFrameShape(QFrame::Panel);
    lblNormas->setFrameShadow(QFrame::Sunken);
    return lblNormas;
}

PanelProceso BaseVentanaLiq::creaProceso(const std::function<void()>& para, bool avanzaAntes)
{
    const PanelProceso proceso = CreaPanelProceso(this);
    proceso.barra->setAlignment(Qt::AlignCenter);
    connect(proceso.parar, &QPushButton::clicked, this, para);
    AnimaPanelProceso(proceso.marco, 3600, avanzaAntes);
    return proceso;
}

void BaseVentanaLiq::apila(std::initializer_list<QWidget*> partes)
{
    // Installed on the dialog itself, so this can be done once per window: Qt refuses a second
    // layout on the same widget.
    auto* v = new QVBoxLayout(this);
    for (QWidget* w : partes)
        v->addWidget(w);
    // Holds the dialog at its size hint: the user cannot resize it, and it follows when a part is
    // shown or hidden.
    v->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* BaseVentanaLiq::creaMarcoDatos(const char* nombre)
{
    m_marcoCampos = new QGroupBox(this);
    m_marcoCampos->setObjectName(QString::fromLatin1(nombre));
    m_rejilla = new QGridLayout(m_marcoCampos);
    return m_marcoCampos;
}

QLineEdit* BaseVentanaLiq::anadeCampo(int fila, const QString& nombre, const QString& etiqueta, int maximo, bool medido)
{
    auto* c = new QLineEdit(m_marcoCampos);
    c->setObjectName(nombre);
    c->setMaxLength(maximo);
    // The width is that of a sample text plus 14 pixels: a maximo of 6 measures "000000", and 10
    // or more measures the date mask.
    if (medido)
        c->setMinimumWidth(c->fontMetrics().horizontalAdvance(
                               maximo >= 10 ? QStringLiteral("__/__/____") : QString(maximo, QLatin1Char('0')))
            + 14);
    c->installEventFilter(this);
    m_rejilla->addWidget(new QLabel(etiqueta, m_marcoCampos), fila, 0);
    m_rejilla->addWidget(c, fila, 1);
    return c;
}

QLabel* BaseVentanaLiq::anadeEtiqueta(int fila, int col, const char* nombre)
{
    auto* l = new QLabel(m_marcoCampos);
    l->setObjectName(QString::fromLatin1(nombre));
    m_rejilla->addWidget(l, fila, col);
    return l;
}

void BaseVentanaLiq::campoFecha(QLineEdit* c)
{
    // Being in this list is what makes eventFilter treat the field as a date. textChanged also
    // fires on setText, so dates set by the program pass through the change rule like typed ones.
    m_fechas << c;
    connect(c, &QLineEdit::textChanged, this, [this, c] { cambioFecha(c); });
}

void BaseVentanaLiq::marcaEntrada(QLineEdit* c)
{
    c->selectAll();
    c->setProperty(kValorEntradaLiq, c->text());
}

QString BaseVentanaLiq::valorEntrada(const QLineEdit* c)
{
    // A field that was never marked has no such property and gives an empty string.
    return c->property(kValorEntradaLiq).toString();
}

void BaseVentanaLiq::cambioFecha(QLineEdit* c)
{
    // Setting the text inside CambioCampoFecha emits textChanged at once and would come back here.
    // One flag serves the whole window, so a change made meanwhile to another date field skips the
    // rule too.
    if (m_enCambioFecha)
        return;
    m_enCambioFecha = true;
    CambioCampoFecha(c, valorEntrada(c));
    m_enCambioFecha = false;
}

bool BaseVentanaLiq::focoCampo(QLineEdit* c, QEvent* e, bool esFecha)
{
    if (e->type() == QEvent::FocusIn) {
        entra(c);
        // Selecting waits for the next turn of the event loop, because the mouse press that
        // brought the focus would otherwise clear the selection. With c as context, the call is
        // dropped if the field is destroyed first.
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
        return true;
    }
    if (e->type() == QEvent::FocusOut && esFecha) {
        // setText runs the textChanged slots at once and they may change Salir, so its state is
        // taken before and put back after.
        const bool salir = cmdSalir->isEnabled();
        const QString t = ValidaFechaTecleada(c->text());
        if (t != c->text())
            c->setText(t);
        cmdSalir->setEnabled(salir);
        return true;
    }
    return false;
}

bool BaseVentanaLiq::teclaBusca(const QKeyEvent* k)
{
    if (k->key() != Qt::Key_F4)
        return false;
    if (cmdBusca->isEnabled())
        busca();
    // F4 counts as taken even while Buscar is disabled, so neither teclaCampo nor the field sees
    // it.
    return true;
}

bool BaseVentanaLiq::aviso(const QString& texto, QWidget* foco, int antes, int despues)
{
    MuestraCaja(Enmarca(texto, antes, despues), vbInformation, texto);
    if (foco)
        foco->setFocus();
    return false;
}

void BaseVentanaLiq::buscaFinca(QLineEdit* c)
{
    // An empty code leaves the field's text as it was; the focus returns to the field in both
    // cases.
    if (const QString cdFin = BuscaCodigoFinca(); !cdFin.isEmpty())
        c->setText(cdFin);
    c->setFocus();
}

void BaseVentanaLiq::buscaRegistro(const PeticionBusca& p, QLineEdit* c)
{
    const qint64 recno = LanzaBuscaRecno(p);
    if (recno > 0) {
        // Field and table names cannot be bound as parameters and are joined into the text, so
        // they have to come from the program; recno is bound. If the record is gone by now, the
        // field keeps its text without a message.
        const Base& b = p.conexion;
        auto q = Consulta(b,
            QStringLiteral("SELECT ") + p.campoOrden + QStringLiteral(" FROM ") + b.tabla(p.tabla)
                + QStringLiteral(" WHERE RECNO = ?"),
            { recno });
        if (!q)
            MuestraErrorProducido();
        else if (q->next())
            c->setText(q->value(0).toString());
    }
    c->setFocus();
}

PeticionBusca BaseVentanaLiq::peticionAsientos()
{
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tipoCampo = QStringLiteral("TEXTO");
    p.tabla = QStringLiteral("Asien");
    p.campos = QStringLiteral("Recno,CdAs,TxAs,CdCnt,QueImpto");
    // buscaRegistro reads this same field back from the chosen record, so a choice puts the CdAs
    // code in the window's field.
    p.campoOrden = QStringLiteral("CdAs");
    p.operador = QStringLiteral(">=");
    p.condicion = QStringLiteral("Cola = 0 And QueImpto = 'IVA_IRPF'");
    return p;
}

void BaseVentanaLiq::quitaEspera()
{
    PunteroNormal();
}

bool LeeFincaLiquidacion(const QString& cdFin, std::optional<QVariantList>& fila, QLabel* ndCols)
{
    // The order of the two columns matters: value 0 goes to the label here and FechaFacturaFinca
    // reads value 1. A failed query leaves the label unchanged.
    const Base& kum = Estado().DaoBaseKum;
    if (!fincas::PrimeraFila(kum,
            QStringLiteral("SELECT NdCols, FeFraHono FROM ") + kum.tabla(QStringLiteral("Finca"))
                + QStringLiteral(" WHERE CdFin = ?"),
            { cdFin }, fila)) {
        MuestraErrorProducido();
        return false;
    }
    ndCols->setText(fila ? fila->value(0).toString() : QStringLiteral("X"));
    return true;
}

std::optional<QDate> FechaFacturaFinca(const QVariantList& fila)
{
    // A row shorter than two values also ends here, since QVariantList::value then gives an
    // invalid, null QVariant.
    if (fila.value(1).isNull() || !FechaDe(fila.value(1)).isValid())
        return std::nullopt;
    return FechaDe(fila.value(1));
}

bool LeeCuentaFinca(const QString& cdFin, std::optional<QVariantList>& fila)
{
    // The account code is built from the property ledger and cdFin. A missing account still
    // returns true, with an empty row that TextoCuentaFinca puts into words.
    const Base& d = Estado().ConexionDalVex;
    if (fincas::PrimeraFila(d,
            QStringLiteral("SELECT TxCt FROM ") + d.tabla(QStringLiteral("Cuenta")) + QStringLiteral(" WHERE CdCt = ?"),
            { CodigoCuentaFinca(Mayores().MayorFinca, cdFin) }, fila))
        return true;
    MuestraErrorProducido();
    return false;
}

QString TextoCuentaFinca(const std::optional<QVariantList>& fila)
{
    // The order of the tests counts: the row must exist before it is read, and NULL comes before
    // empty because a NULL also converts to an empty string.
    return !fila                              ? QStringLiteral("Cuenta Finca Inexistente")
        : fila->value(0).isNull()             ? QStringLiteral("Cuenta Finca con Nombre Nulo")
        : fila->value(0).toString().isEmpty() ? QStringLiteral("Cuenta Finca con Nombre Vacio")
                                              : fila->value(0).toString();
}

} // namespace velmor
