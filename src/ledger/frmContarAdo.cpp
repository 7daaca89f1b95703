/*
 * Maintains the counters of accounting entries: a code, a description, two marks, and the last day
 * and number used in the previous and the current year. buscaCodigo reads the record and enables
 * either creating or editing it, and antesDeEditar checks the code and fills a new record. The
 * boxes travel together as a PantallaContador, which muestra writes to the screen and pantalla
 * reads back for checking and recording. CargandoDatos is raised while boxes are filled by code,
 * so that this does not count as a user's change, and then goes back to its former value.
 */
#include "ledger/frmContarAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunFechas.h"
#include "shell/CampoFecha.h"
#include "core/Mensajes.h"
#include "shell/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velmor
{

namespace
{

// Property of a date box whose text is passed to the date helpers together with the box.
const char* const kTag = "Tag";

// The third state, grey, stands for a mark that is neither yes nor no. marcaDe is the exact
// reverse, so a grey mark shown and read back stays grey.
Qt::CheckState estadoDe(MarcaContador m)
{
    return m == MarcaContador::Si ? Qt::Checked : m == MarcaContador::No ? Qt::Unchecked : Qt::PartiallyChecked;
}

MarcaContador marcaDe(const QCheckBox* c)
{
    switch (c->checkState()) {
    case Qt::Checked:
        return MarcaContador::Si;
    case Qt::Unchecked:
        return MarcaContador::No;
    default:
        return MarcaContador::Gris;
    }
}

} // namespace

frmContarAdo::frmContarAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmContarAdo"), QStringLiteral("Mantenimiento Fichero Contar"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    disena(6400, 750, 3300);
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    frameDatos1->setTitle(QStringLiteral("   Datos del Registro   "));
    const int lg = qMax(1, int(Constantes().LongCdAs));
    anadeCodigo(r(240, 300, 900, 315), lg)->setFixedWidth(anchoLetras(lg + 1, QLatin1Char('W')));

    auto* l = new QLabel(QStringLiteral("Descripción del Contador"), frameDatos1);
    l->setGeometry(r(120, 330, 2500, 285));
    txtTxCnt = new QLineEdit(frameDatos1);
    txtTxCnt->setObjectName(QStringLiteral("txtTxCnt"));
    txtTxCnt->setGeometry(r(2700, 300, 3500, 315));
    txtTxCnt->setMaxLength(30);
    anadeValor(txtTxCnt);
    CheckCtrlDia = new QCheckBox(QStringLiteral("Controla el Dia"), frameDatos1);
    CheckCtrlDia->setObjectName(QStringLiteral("CheckCtrlDia"));
    CheckCtrlDia->setGeometry(r(240, 750, 2600, 315));
    CheckCntAuto = new QCheckBox(QStringLiteral("Contador Automático"), frameDatos1);
    CheckCntAuto->setObjectName(QStringLiteral("CheckCntAuto"));
    CheckCntAuto->setGeometry(r(3200, 750, 2800, 315));
    for (QCheckBox* c : { CheckCtrlDia, CheckCntAuto }) {
        // Needed to show the grey state. The signal connected below is clicked, which Qt sends for
        // the user's clicks but not for setCheckState, so muestra does not set off clicMarca.
        c->setTristate(true);
        anadeValor(c);
        connect(c, &QCheckBox::clicked, this, [this, c] { clicMarca(c); });
    }
    auto* cab = new QLabel(QStringLiteral(" Ultimos Datos  de Utilización"), frameDatos1);
    cab->setGeometry(r(120, 1200, 4000, 285));
    const int ancho = AnchoContador();
    for (int i = 0; i < 2; ++i) {
        auto* f = new QGroupBox(i == 0 ? QStringLiteral(" EJERCICIO ") : QStringLiteral(" EJERCICIO"), frameDatos1);
        f->setObjectName(i == 0 ? QStringLiteral("FrameAnte") : QStringLiteral("FrameActu"));
        // The two frames start at 120 and 3220 twips and are 3000 wide, which leaves 100 between
        // them.
        f->setGeometry(r(120 + i * 3100, 1550, 3000, 1600));
        (i == 0 ? FrameAnte : FrameActu) = f;
        lblNdEjer[i] = new QLabel(f);
        lblNdEjer[i]->setObjectName(QStringLiteral("lblNdEjer_%1").arg(i));
        lblNdEjer[i]->setGeometry(r(1300, 0, 500, 285));
        auto* ld = new QLabel(QStringLiteral("Ultimo  Dia"), f);
        ld->setGeometry(r(120, 400, 1300, 285));
        auto* ln = new QLabel(QStringLiteral("Ultimo Numero"), f);
        ln->setGeometry(r(1500, 400, 1400, 285));
        txtUDia[i] = new QLineEdit(f);
        txtUDia[i]->setObjectName(QStringLiteral("txtUDia_%1").arg(i));
        txtUDia[i]->setGeometry(r(120, 800, 1300, 315));
        txtUDia[i]->setMaxLength(10);
        txtCnt[i] = new QLineEdit(f);
        txtCnt[i]->setObjectName(QStringLiteral("txtCnt_%1").arg(i));
        txtCnt[i]->setGeometry(r(1500, 800, 1300, 315));
        txtCnt[i]->setMaxLength(ancho);
    }
    for (int i = 0; i < 2; ++i) {
        anadeValor(txtUDia[i]);
        anadeValor(txtCnt[i]);
    }
    carga(0);
    txtCodRgtro(1)->setMaxLength(lg);

    const QString ante = EjercicioAnterior();
    // "@@" means that the accounting has not been started: the user is told and the form is left
    // as not ready. Otherwise the text begins with two characters for the year and ends in OPEN if
    // that year is still open.
    if (ante == QLatin1String("@@")) {
        AvisaContabilidadSinIniciar();
        FormularioListo = false;
        return;
    }
    lblNdEjer[0]->setText(ante.left(2));
    // A closed previous year disables its frame. This is the only place that keeps the fact;
    // pantalla and the focus moves read it back from the frame.
    FrameAnte->setEnabled(ante.right(4) == QLatin1String("OPEN"));
    lblNdEjer[1]->setText(Constantes().AnnoEjerActu);
}

FichaTabla frmContarAdo::ficha() const { return FichaContar(); }

QWidget* frmContarAdo::cajaDeCampo(const QString& campo) const
{
    // The years' boxes: 0 the previous year, 1 the current one.
    const int i = campo.endsWith(QLatin1String("Actu")) ? 1 : 0;
    // CntAuto begins like the number fields but belongs to a check box, so it is left to the base
    // class. CntActu gives txtCnt[1] and UDiaAnte gives txtUDia[0].
    if (campo.startsWith(QLatin1String("Cnt")) && campo != QLatin1String("CntAuto"))
        return txtCnt[i];
    if (campo.startsWith(QLatin1String("UDia")))
        return txtUDia[i];
    return MantenimientoFichero::cajaDeCampo(campo);
}

PantallaContador frmContarAdo::pantalla() const
{
    PantallaContador p;
    p.codigo = texto(1);
    p.descripcion = txtTxCnt->text();
    p.ctrlDia = marcaDe(CheckCtrlDia);
    p.cntAuto = marcaDe(CheckCntAuto);
    for (int i = 0; i < 2; ++i) {
        p.uDia[i] = txtUDia[i]->text();
        p.cnt[i] = txtCnt[i]->text();
    }
    // Asks for the state relative to frameDatos1. A plain isEnabled would also be false whenever
    // the outer frame is disabled, and an open year would pass for a closed one.
    p.anteAbierto = FrameAnte->isEnabledTo(frameDatos1);
    return p;
}

QVariantList frmContarAdo::valoresAGrabar() const { return ValoresContador(pantalla()); }

void frmContarAdo::muestra(const PantallaContador& p)
{
    // The former value is kept because a caller may have raised the flag already.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    txtTxCnt->setText(p.descripcion);
    CheckCtrlDia->setCheckState(estadoDe(p.ctrlDia));
    CheckCntAuto->setCheckState(estadoDe(p.cntAuto));
    for (int i = 0; i < 2; ++i) {
        txtUDia[i]->setText(p.uDia[i]);
        txtCnt[i]->setText(p.cnt[i]);
    }
    CargandoDatos = antes;
}

void frmContarAdo::muestraValores(const std::optional<QVariantList>& v) { muestra(ContadorLeido(texto(1), v)); }

void frmContarAdo::buscaCodigo(int)
{
    bool ok = false;
    qint64 recno = 0;
    const auto v = LeeFicha(ficha(), clave(), &ok, &recno);
    ponMostrados(v, recno);
    // Also true when the read fails, which is why both buttons below ask for ok as well. A record
    // found enables cmdMod, none found with a code typed enables cmdNew, and a failed read enables
    // neither.
    EsNuevo = !v.has_value();
    muestraValores(v);
    cmdUndo->setEnabled(false);
    cmdGraba->setEnabled(false);
    cmdAnula->setEnabled(false);
    cmdSalir->setEnabled(true);
    // The data stay locked after a search; only the code is open until editing starts.
    frameDatos1->setEnabled(false);
    cmdMod->setEnabled(ok && !EsNuevo);
    cmdNew->setEnabled(ok && EsNuevo && !texto(1).isEmpty());
}

bool frmContarAdo::antesDeEditar(bool nuevo)
{
    QLineEdit* cd = txtCodRgtro(1);
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    cd->setText(cd->text().trimmed());
    CargandoDatos = antes;
    const int lg = Constantes().LongCdAs;
    // The code must have exactly the set length once trimmed: with a length of 3, " 12" becomes
    // "12" and is refused. Returning false stops the editing from starting.
    if (cd->text().size() != lg) {
        MuestraMensaje(QStringLiteral("La longitud del código de contador es de «") + QString::number(lg)
                + QStringLiteral("» posiciones"),
            vbInformation);
        ponFoco(cd);
        return false;
    }
    // A new counter starts with the opening date of each year as its last day, and with the first
    // number that NumeroInicialContador gives for that date. An existing one keeps the values on
    // the screen.
    if (nuevo) {
        const ConstantesDalVex& k = Constantes();
        CargandoDatos = true;
        txtTxCnt->clear();
        txtUDia[0]->setText(k.FechaIniEjerAnte);
        txtUDia[1]->setText(k.FechaIniEjerActu);
        txtCnt[0]->setText(NumeroInicialContador(k.FechaIniEjerAnte));
        txtCnt[1]->setText(NumeroInicialContador(k.FechaIniEjerActu));
        CargandoDatos = antes;
    }
    return true;
}

void frmContarAdo::ponFocoContador(FocoContador f)
{
    switch (f) {
    case FocoContador::Descripcion:
        ponFoco(txtTxCnt);
        break;
    case FocoContador::CtrlDia:
        ponFoco(CheckCtrlDia);
        break;
    case FocoContador::CntAuto:
        ponFoco(CheckCntAuto);
        break;
    case FocoContador::UDia0:
        ponFoco(txtUDia[0]);
        break;
    case FocoContador::UDia1:
        ponFoco(txtUDia[1]);
        break;
    case FocoContador::Cnt0:
        ponFoco(txtCnt[0]);
        break;
    case FocoContador::Cnt1:
        ponFoco(txtCnt[1]);
        break;
    }
}

bool frmContarAdo::DatosCorrectos()
{
    FocoContador foco = FocoContador::Descripcion;
    // ContadorCorrecto reports in foco the field at fault, and the cursor goes there. The
    // confirmation is asked only once the data are right.
    if (!ContadorCorrecto(pantalla(), foco)) {
        ponFocoContador(foco);
        return false;
    }
    return ConfirmaGrabaContador(texto(1), !edicionNueva());
}

bool frmContarAdo::permiteAnular() { return ConfirmaAnulaContador(texto(1)); }

void frmContarAdo::enterEnCodigo(int)
{
    // buscaCodigo enables at most one of the two buttons, so Enter does whatever the code allows,
    // or nothing.
    if (cmdNew->isEnabled())
        cmdNew_Click();
    else if (cmdMod->isEnabled())
        cmdMod_Click();
}

// Gives the year's index of a date box, or -1 for a box of another kind; indiceNumero does the
// same for the numbers.
int frmContarAdo::indiceFecha(QWidget* w) const { return w == txtUDia[0] ? 0 : w == txtUDia[1] ? 1 : -1; }

int frmContarAdo::indiceNumero(QWidget* w) const { return w == txtCnt[0] ? 0 : w == txtCnt[1] ? 1 : -1; }

QString frmContarAdo::tecla(QWidget* caja, const QString& t)
{
    // Only the first letter is raised: the box is empty, or its whole text is selected and the key
    // will replace it. The letters that follow stay as typed.
    if (caja == txtTxCnt)
        return txtTxCnt->text().isEmpty() || txtTxCnt->selectedText() == txtTxCnt->text() ? t.toUpper() : t;
    // An empty result drops the key. The text must hold at least one character, as front is read
    // without a check.
    if (indiceNumero(caja) >= 0)
        return t.front().isDigit() ? t : QString();
    return MantenimientoFichero::tecla(caja, t);
}

bool frmContarAdo::teclaFecha(int i, QKeyEvent* k)
{
    return TeclaFechaDeVentana(txtUDia[i], k, txtUDia[i]->property(kTag).toString());
}

// Returns true for a key dealt with here. Enter goes from one mark to the other, then to the first
// day that can be edited, skipping the previous year if it is closed, and from each day to its
// number.
bool frmContarAdo::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (caja == CheckCtrlDia || caja == CheckCntAuto) {
        if (enter) {
            if (caja == CheckCtrlDia)
                ponFoco(CheckCntAuto);
            else
                ponFoco(FrameAnte->isEnabledTo(frameDatos1) ? txtUDia[0] : txtUDia[1]);
            return true;
        }
        // Any other character, a blank too, is dropped: a click ticks the box.
        return !k->text().isEmpty() && k->text().at(0).isPrint();
    }
    if (const int i = indiceFecha(caja); i >= 0) {
        if (enter) {
            ponFoco(txtCnt[i]);
            return true;
        }
        return teclaFecha(i, k);
    }
    if (const int i = indiceNumero(caja); i >= 0) {
        // Plus and minus step the number through PasoContador; tecla would drop them as not being
        // digits. Selecting the text afterwards lets the next digit replace it.
        if (k->text() == QLatin1String("+") || k->text() == QLatin1String("-")) {
            txtCnt[i]->setText(PasoContador(txtCnt[i]->text(), k->text() == QLatin1String("+")));
            txtCnt[i]->selectAll();
            return true;
        }
    }
    return false;
}

void frmContarAdo::enterEnValor(QWidget* caja)
{
    if (caja == txtTxCnt) {
        // An empty description keeps the focus where it is.
        if (!txtTxCnt->text().isEmpty())
            ponFoco(CheckCtrlDia);
    } else if (caja == txtCnt[0]) {
        ponFoco(txtUDia[1]);
    } else if (caja == txtCnt[1]) {
        // With nothing to record the button is disabled, and the focus goes to undo instead.
        ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
    }
}

void frmContarAdo::clicMarca(QCheckBox* c)
{
    // A click never leaves the grey state.
    if (c->checkState() == Qt::PartiallyChecked) {
        // Qt takes a three-state box from unchecked to grey and then to checked. Turning grey into
        // checked at once makes a click on an unchecked box tick it, and the next click clears it.
        const bool antes = CargandoDatos;
        CargandoDatos = true;
        c->setCheckState(Qt::Checked);
        CargandoDatos = antes;
    }
    if (CargandoDatos)
        return;
    MarcaCambios();
    if (c == CheckCtrlDia)
        ponFoco(CheckCntAuto);
    else
        ponFoco(FrameAnte->isEnabledTo(frameDatos1) ? txtUDia[0] : txtUDia[1]);
}

void frmContarAdo::cambioValor(QWidget* caja)
{
    // Runs for each box, dates included; what follows is only for the dates.
    MarcaCambios();
    const int i = indiceFecha(caja);
    if (i < 0 || m_enCambioFecha)
        return;
    QLineEdit* c = txtUDia[i];
    // CambioCampoFecha may rewrite the text being typed, which would call this method again; the
    // flag stops that second round.
    m_enCambioFecha = true;
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    CambioCampoFecha(c, c->property(kTag).toString());
    CargandoDatos = antes;
    m_enCambioFecha = false;
}

void frmContarAdo::entraValor(QWidget* caja)
{
    if (const int i = indiceFecha(caja); i >= 0) {
        const bool antes = CargandoDatos;
        CargandoDatos = true;
        // Done before the base class handles the entry, so that it finds the date already in its
        // short form.
        txtUDia[i]->setText(FormateaFechaCorta(txtUDia[i]->text()));
        CargandoDatos = antes;
    }
    MantenimientoFichero::entraValor(caja);
}

bool frmContarAdo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        if (const int i = indiceFecha(qobject_cast<QWidget*>(o)); i >= 0 && frameDatos1->isEnabled()) {
            const bool antes = CargandoDatos;
            CargandoDatos = true;
            txtUDia[i]->setText(ValidaFechaTecleada(txtUDia[i]->text()));
            CargandoDatos = antes;
        }
    return MantenimientoFichero::eventFilter(o, e);
}

QString frmContarAdo::camposBusca() const
{
    return QStringLiteral("Recno, CdCnt, TxCnt, CtrlDia, CntAuto, uDiaActu, uDiaAnte");
}

} // namespace velmor
