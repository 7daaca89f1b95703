/*
 * Collects the options of three owner listings and hands them, with the property code and the
 * owner records held by the base window, to the function that builds each workbook. The windows
 * only fill in hooks of VentanaHojaPropi: compruebaOpciones refuses an incomplete choice with a
 * message, and genera packs the choices into a request and returns the builder's result. genera
 * converts the controls without checking them again, so the check has to pass first. A radio
 * button's position in its array is the value that travels in the request.
 */
#include "workbooks/frmImpreHojasPropi.h"

#include "core/Estado.h"
#include "core/Mensajes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmor
{

namespace
{

// Fills three slots of opciones, so the array needs room for three and textos at least three
// entries. The index goes into the object name and is what elegida returns later, which makes the
// order of the texts significant. The buttons belong to the box and the box to padre; the caller
// still has to place the box in a layout.
QGroupBox* grupoOpciones(QWidget* padre, const QString& titulo, QRadioButton** opciones, const char* nombre,
    const QStringList& textos)
{
    auto* g = new QGroupBox(titulo, padre);
    auto* l = new QHBoxLayout(g);
    for (int i = 0; i < 3; ++i) {
        opciones[i] = new QRadioButton(textos.at(i), g);
        opciones[i]->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nombre)).arg(i));
        l->addWidget(opciones[i]);
    }
    return g;
}

// Position of the checked button, or -1 when none is: with only the second one checked it gives 1.
// Callers must rule out -1 before casting the result to an enumeration.
int elegida(QRadioButton* const* opciones)
{
    for (int i = 0; i < 3; ++i)
        if (opciones[i]->isChecked())
            return i;
    return -1;
}

} // namespace

// Meeting addresses ------------------------------------------------------------------

frmImpreJuntaPropi::frmImpreJuntaPropi(QWidget* parent)
    : VentanaHojaPropi(QStringLiteral("frmImpreJuntaPropi"),
          QStringLiteral("Datos Propietarios Junta de Vecinos u Otras Direcciones para Etiquetas"), 1, parent)
{
    QWidget* marco = frameInicial;
    zonaOpciones()->addWidget(grupoOpciones(marco, QStringLiteral(" Dirección ...  "), opcQueDirec, "opcQueDirec",
        { QStringLiteral("Propietario"), QStringLiteral("Inquilino o Correspondencia "),
            QStringLiteral("Otra Dirección") }));
    // An explicit group, because limpiaDirecciones has to suspend the exclusivity of the three
    // buttons as a whole.
    m_direcciones = new QButtonGroup(this);
    for (QRadioButton* o : opcQueDirec) {
        m_direcciones->addButton(o);
        // clicked comes from the user and not from setChecked, so clearing the buttons in code
        // does not move the focus.
        connect(o, &QRadioButton::clicked, this, [this] { cmdGraba->setFocus(); });
    }
    auto* fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral(" Columna"), marco));
    txtQueCol = new QLineEdit(marco);
    txtQueCol->setObjectName(QStringLiteral("txtQueCol"));
    // One character at most, so a numeric column can only be 0 to 9.
    txtQueCol->setMaxLength(1);
    txtQueCol->setFixedWidth(txtQueCol->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    lblQueCol = new QLabel(marco);
    lblQueCol->setObjectName(QStringLiteral("lblQueCol"));
    lblQueCol->setMinimumWidth(300);
    fila->addWidget(txtQueCol);
    fila->addWidget(lblQueCol, 1);
    zonaOpciones()->addLayout(fila);
    txtQueCol->installEventFilter(this);
    connect(txtQueCol, &QLineEdit::textChanged, this, [this] { cambiaQueCol(); });
    txtQueCol->clear();
    // Clearing a field that is already empty emits no textChanged, so the label gets its first
    // text from this direct call.
    cambiaQueCol();
}

QWidget* frmImpreJuntaPropi::siguienteTrasCodigo()
{
    return txtQueCol;
}

void frmImpreJuntaPropi::limpiaDirecciones()
{
    // An exclusive group refuses to uncheck its current button. Exclusivity is lifted while all
    // three are cleared and then restored, so that the next click again leaves a single choice.
    m_direcciones->setExclusive(false);
    for (QRadioButton* o : opcQueDirec)
        o->setChecked(false);
    m_direcciones->setExclusive(true);
}

void frmImpreJuntaPropi::entraCodigo()
{
    // Drops the address chosen before, so it has to be picked again: until then elegida gives -1
    // and compruebaOpciones refuses to go on.
    limpiaDirecciones();
}

// The label is more than decoration: compruebaOpciones reads it to learn whether the column
// exists, and genera sends it as the column title.
void frmImpreJuntaPropi::cambiaQueCol()
{
    lblQueCol->setText(RotuloColumnaJunta(Estado().DaoBaseKum, codigo(), txtQueCol->text()));
}

bool frmImpreJuntaPropi::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtQueCol) {
        const auto entra = [this] { entraCampo(txtQueCol, QStringLiteral("Indicar columna a Listar (0=Coeficiente)"), false); };
        if (e->type() == QEvent::FocusIn)
            entra();
        else if (e->type() == QEvent::Enter)
            lblNormas->setText(QStringLiteral("Indicar Columna a listar. 0=Coeficiente"));
        else if (e->type() == QEvent::KeyPress)
            return teclaCodigo(txtQueCol, static_cast<QKeyEvent*>(e), cmdGraba, entra);
    }
    return VentanaHojaPropi::eventFilter(o, e);
}

bool frmImpreJuntaPropi::compruebaOpciones()
{
    bool esNumero = false;
    txtQueCol->text().toInt(&esNumero);
    if (txtQueCol->text().isEmpty() || !esNumero) {
        MuestraMensaje(QStringLiteral("Indicar Columna a incluir en el listado"), vbInformation);
        txtQueCol->setFocus();
        return false;
    }
    const QString t = lblQueCol->text();
    // The missing column is recognised by the wording of the label alone, for example "Columna 7
    // con Titulo Inexistente". Both ends of the text must stay in step with what
    // RotuloColumnaJunta returns, or a missing column would get through.
    if (t.startsWith(QLatin1String("Columna ")) && t.endsWith(QLatin1String(" con Titulo Inexistente"))) {
        MuestraMensaje(QStringLiteral("No existe la columna indicada"), vbInformation);
        txtQueCol->setFocus();
        return false;
    }
    if (elegida(opcQueDirec) < 0) {
        MuestraMensaje(QStringLiteral("Indicar Dirección a Incluir en la Hoja Excel"), vbInformation);
        return false;
    }
    return true;
}

FinHojaExcel frmImpreJuntaPropi::genera(const AvisosHojaExcel& avisos)
{
    PeticionJunta p;
    p.cdFin = codigo();
    // toInt gives 0 for text that is not a number, and 0 means Coeficiente here, so this line
    // relies on compruebaOpciones having refused such text.
    p.columna = txtQueCol->text().toInt();
    p.tituloColumna = lblQueCol->text();
    // The position is cast directly, so the order of the buttons and the values of BloqueDireccion
    // must agree.
    p.bloque = BloqueDireccion(elegida(opcQueDirec));
    p.propietarios = RsPropi();
    return GeneraHojaJunta(p, avisos);
}

// Coherence of owners and property ---------------------------------------------------

frmImpreCtrlProFin::frmImpreCtrlProFin(QWidget* parent)
    : VentanaHojaPropi(QStringLiteral("frmImpreCtrlProFin"),
          QStringLiteral("Controla Coherencia Datos entre Propietario y Finca, dejandolo en EXCEL"), 1, parent)
{
}

// There are no options to choose in this window: the property code, its name as shown on the label
// and the owners make up the whole request.
FinHojaExcel frmImpreCtrlProFin::genera(const AvisosHojaExcel& avisos)
{
    PeticionCoherencia p;
    p.cdFin = codigo();
    p.txFin = lblTxFin->text();
    p.propietarios = RsPropi();
    return GeneraHojaCoherencia(p, avisos);
}

// Owner data -------------------------------------------------------------------------

frmImpreDtsPropi::frmImpreDtsPropi(QWidget* parent)
    : VentanaHojaPropi(QStringLiteral("frmImpreDtsPropi"), QStringLiteral("Pasa Datos Propietario a Hoja Excel"), 1, parent)
{
    QWidget* marco = frameInicial;
    zonaOpciones()->addWidget(grupoOpciones(marco, QStringLiteral(" Dirección "), opcDirec, "opcDirec",
        { QStringLiteral("Propietario"), QStringLiteral("Inquilino ¿?"), QStringLiteral("Otra  Dir ¿?") }));
    zonaOpciones()->addWidget(grupoOpciones(marco, QStringLiteral(" Cobro Liquidaciones "), opcLiqui, "opcLiqui",
        { QStringLiteral("Ordinaria"), QStringLiteral("Extraordinaria"), QStringLiteral("De Deposito") }));
    for (int i = 0; i < 3; ++i) {
        opcDirec[i]->installEventFilter(this);
        opcLiqui[i]->installEventFilter(this);
    }
    // Both groups start on their first button. Radio buttons sharing a parent exclude one another,
    // so each box keeps its own choice without a QButtonGroup.
    opcDirec[0]->setChecked(true);
    opcLiqui[0]->setChecked(true);
}

// Only changes the hint, on focus or when the mouse enters; the event then goes on to the base
// filter in every case.
bool frmImpreDtsPropi::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::Enter) {
        for (int i = 0; i < 3; ++i) {
            if (o == opcDirec[i])
                lblNormas->setText(QStringLiteral("Indicar Direccion que se imprime"));
            else if (o == opcLiqui[i])
                lblNormas->setText(QStringLiteral("Indicar Tipo de Liquidación que se imprime"));
        }
    }
    return VentanaHojaPropi::eventFilter(o, e);
}

// Address first, then type of settlement: the first group without a choice gets the message and
// the focus, and the other is not looked at.
bool frmImpreDtsPropi::compruebaOpciones()
{
    if (elegida(opcDirec) < 0) {
        MuestraMensaje(QStringLiteral("Indicar Dirección Postal a Incluir en la Hoja Excel"), vbInformation);
        opcDirec[0]->setFocus();
        return false;
    }
    if (elegida(opcLiqui) < 0) {
        MuestraMensaje(QStringLiteral("Indicar Dirección Cobro a Incluir en la Hoja Excel"), vbInformation);
        opcLiqui[0]->setFocus();
        return false;
    }
    return true;
}

FinHojaExcel frmImpreDtsPropi::genera(const AvisosHojaExcel& avisos)
{
    PeticionDatosPropi p;
    p.cdFin = codigo();
    p.bloque = BloqueDireccion(elegida(opcDirec));
    // Same rule as for the address: button 0, 1 or 2 becomes the CobroLiquidacion of that value.
    p.cobro = CobroLiquidacion(elegida(opcLiqui));
    p.propietarios = RsPropi();
    return GeneraHojaDatosPropi(p, avisos);
}

} // namespace velmor
