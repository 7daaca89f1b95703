/*
 * Edits the six debit and six credit rules stored for a kind of account. Choosing one option in
 * each of two groups forms a two-letter key, and a lookup then enables either Modify or New. Both
 * lead to IniciaEdicion, which loads defaults or the stored letters, locks the kind and uncovers
 * the rules by making the window taller. Saving, deleting and undoing return to the choice of kind
 * through IniciaPantalla, while a refused save keeps the kind and looks it up again. Button states
 * carry meaning: an enabled cmdAnula marks a Modify, and an enabled cmdGraba marks unsaved
 * changes.
 */
#include "ledger/frmOperatiAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/Mensajes.h"
#include "ledger/FunFicherosConta.h"
#include "shell/Enlaces.h"
#include "shell/FunVentanas.h"
#include "shell/MantenimientoFichero.h"
#include "shell/Twips.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace velmor
{

namespace
{

// Captions of the six rules, in screen order.
const char* const kTitulosReglas[] = { "Cd.Sec", "Cd.Dstn", "Cd.Con", "Tx.Con", "Cd.Doc", "Vto" };

// Each position in these strings is the id of an option button, so the letters must keep the order
// of the captions given to the groups. In opbActPas, for example, id 1 is Pasivo and yields P.
// Reordering only one of the two would store another letter for the same caption.
const QString kActPas = QStringLiteral("APGJ");
const QString kTerBan = QStringLiteral("TNBI");
const QString kLetrasRegla = QStringLiteral("SNL");
// The sixth rule has four options and needs its own letters: L is id 3 here but id 2 in
// kLetrasRegla. Code that turns letters into ids, or back, must therefore pick the string by rule
// number.
const QString kLetrasVto = QStringLiteral("EANL");
// Heights in twips. The data frame starts exactly at kAltoCodigo, so a window of that height hides
// it without a call to hide().
const int kAltoCodigo = 2070;
const int kAltoDatos = 4470;

void desmarca(QButtonGroup* g)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are cleared and restored afterwards.
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}

// The letter of the chosen option of a group whose ids index `letras`.
QString letraDe(const QButtonGroup* g, const QString& letras)
{
    const int id = g->checkedId();
    // checkedId() is -1 while nothing is chosen, which gives an empty string. Callers use that
    // emptiness to detect a missing choice.
    return id >= 0 && id < letras.size() ? QString(letras.at(id)) : QString();
}

} // namespace

frmOperatiAdo::frmOperatiAdo(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOperatiAdo"));
    setWindowTitle(QStringLiteral("Mantenimiento Fichero OPERATI"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };

    auto* frameBotones = new QGroupBox(this);
    frameBotones->setObjectName(QStringLiteral("frameBotones"));
    frameBotones->setGeometry(r(120, 60, 4200, 900));
    auto* frameSale = new QGroupBox(this);
    frameSale->setGeometry(r(10400, 60, 1720, 900));
    // Each row holds the address of the member pointer to fill, so one loop can create the buttons
    // and still leave them reachable by name.
    const struct {
        QPushButton** boton;
        const char* nombre;
        QStyle::StandardPixmap icono;
        const char* ayuda;
        QGroupBox* marco;
        int x;
    } lista[] = {
        { &cmdNew, "cmdNew", QStyle::SP_FileDialogNewFolder, "Inicia  Introducción Datos en el Registro", frameBotones, 100 },
        { &cmdMod, "cmdMod", QStyle::SP_FileDialogDetailedView, "Inicia Modificación datos del Registro", frameBotones, 900 },
        { &cmdGraba, "cmdGraba", QStyle::SP_DialogSaveButton, "Graba El Registro Actual", frameBotones, 1700 },
        { &cmdAnula, "cmdAnula", QStyle::SP_TrashIcon, "Anula el Registro Actual", frameBotones, 2500 },
        { &cmdUndo, "cmdUndo", QStyle::SP_ArrowBack, "Anula Modificaciones efectuadas en el Registro Actual", frameBotones, 3300 },
        { &cmdSalir, "cmdSalir", QStyle::SP_DialogCloseButton, "Finaliza la Ejecucion del Programa Actual", frameSale, 100 },
        { &cmdMnuMntos, "cmdMnuMntos", QStyle::SP_DirIcon, "Mantenimiento de Ficheros", frameSale, 900 },
    };
    for (const auto& b : lista) {
        auto* p = new QPushButton(b.marco);
        p->setObjectName(QLatin1String(b.nombre));
        p->setIcon(style()->standardIcon(b.icono));
        p->setToolTip(QString::fromUtf8(b.ayuda));
        p->setGeometry(r(b.x, 120, 700, 700));
        *b.boton = p;
    }
    // New and Modify share IniciaEdicion and differ only in the state of cmdAnula, which it reads
    // to decide whether to load the stored row. The state must be set before the call.
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        cmdAnula->setEnabled(false);
        IniciaEdicion();
    });
    connect(cmdMod, &QPushButton::clicked, this, [this] {
        cmdAnula->setEnabled(true);
        IniciaEdicion();
    });
    connect(cmdGraba, &QPushButton::clicked, this, &frmOperatiAdo::cmdGraba_Click);
    connect(cmdAnula, &QPushButton::clicked, this, &frmOperatiAdo::cmdAnula_Click);
    connect(cmdUndo, &QPushButton::clicked, this, &frmOperatiAdo::cmdUndo_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdMnuMntos, &QPushButton::clicked, this, [] { MuestraMenuMantenimientos(); });

    frameCodigo = new QGroupBox(QStringLiteral(" T I P O   D E   C U E N T A "), this);
    frameCodigo->setObjectName(QStringLiteral("frameCodigo"));
    frameCodigo->setToolTip(QStringLiteral("Código del Registro"));
    frameCodigo->setGeometry(r(120, 1020, 12000, 960));
    // Builds one of the two groups that form the key. Ids count from 0 to match the letter
    // strings, whereas object names count from 1. The width is shared out equally: 5700 twips less
    // 120, over four options, gives 1395 each.
    auto grupoTipo = [&](const QStringList& textos, int x, int ancho, const QString& nombre) {
        auto* marco = new QGroupBox(frameCodigo);
        marco->setGeometry(r(x, 240, ancho, 600));
        auto* g = new QButtonGroup(this);
        g->setObjectName(nombre);
        const int paso = (ancho - 120) / int(textos.size());
        for (int i = 0; i < textos.size(); ++i) {
            auto* b = new QRadioButton(textos[i], marco);
            b->setObjectName(nombre + QString::number(i + 1));
            b->setGeometry(r(60 + i * paso, 180, paso, 315));
            // Lets eventFilter see the focus reaching an option, which withdraws the buttons
            // enabled by an earlier lookup.
            b->installEventFilter(this);
            g->addButton(b, i);
        }
        connect(g, &QButtonGroup::idClicked, this, [this] { BuscaTipoCuenta(); });
        return g;
    };
    opbActPas = grupoTipo({ QStringLiteral("Activo"), QStringLiteral("Pasivo"), QStringLiteral("Gestión"),
                              QStringLiteral("Jest (8/9)") },
        120, 5700, QStringLiteral("opbActPas"));
    opbTerBan = grupoTipo({ QStringLiteral("Terceros"), QStringLiteral("Normal"), QStringLiteral("Bancos"),
                              QStringLiteral("Inmovilizado") },
        5880, 6060, QStringLiteral("opbTerBan"));

    frameDatos = new QGroupBox(this);
    frameDatos->setObjectName(QStringLiteral("frameDatos"));
    frameDatos->setGeometry(r(120, kAltoCodigo, 12000, kAltoDatos - 120));
    const char* const sufijos[] = { "CdSe", "Dstn", "CdCo", "TxCo", "CdDo", "Vto" };
    for (int lado = 0; lado < 2; ++lado) {
        auto* especial = new QGroupBox(lado == 0 ? QStringLiteral("  Operativa Debe  ") : QStringLiteral("  Operativa Haber  "),
            frameDatos);
        especial->setObjectName(QStringLiteral("FrameEspecial%1").arg(lado));
        // The debit frame sits at 240 and the credit frame at 2300, leaving 80 twips between them.
        especial->setGeometry(r(120, 240 + lado * 2060, 11520, 1980));
        int x = 120;
        for (int i = 0; i < 6; ++i) {
            const bool vto = i == 5;
            const int ancho = vto ? 2900 : 1620;
            auto* marco = new QGroupBox(QString::fromLatin1(kTitulosReglas[i]), especial);
            marco->setGeometry(r(x, 240, ancho, 1650));
            // Five frames of 1620 and one of 2900, with gaps of 60, start at 120 and end at 11420,
            // just inside the 11520 of the side frame.
            x += ancho + 60;
            auto* g = new QButtonGroup(this);
            g->setObjectName(QStringLiteral("opb%1%2").arg(QLatin1String(sufijos[i]), lado == 0 ? "D" : "H"));
            const QStringList textos = vto
                ? QStringList { QStringLiteral("Si, Igual o Menor"), QStringLiteral("Si, Igual o Mayor"), QStringLiteral("No"),
                      QStringLiteral("Libre") }
                : QStringList { QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Libre") };
            for (int k = 0; k < textos.size(); ++k) {
                auto* b = new QRadioButton(textos[k], marco);
                b->setObjectName(g->objectName() + QString::number(k));
                b->setGeometry(r(90, 270 + k * 330, ancho - 150, 300));
                g->addButton(b, k);
            }
            // idClicked comes from clicks and not from setChecked, so filling the options in
            // ponLetras does not count as a change. The flag also covers a click that arrives
            // during loading.
            connect(g, &QButtonGroup::idClicked, this, [this] {
                if (!CargandoPantalla)
                    MarcaCambio();
            });
            // Appending in loop order makes the index in this list the rule number used by
            // letrasActuales and ponLetras, with 5 as the four-option rule.
            reglas[lado] << g;
            if (i == 0)
                marcosSeccion << marco;
            else if (i == 1)
                marcosDestino << marco;
        }
    }
    setFixedWidth(TwipsAPixeles(this, 12240));
    setFixedHeight(TwipsAPixeles(this, kAltoCodigo, true));
    ColocaFormulario(this, 0);
}

QString frmOperatiAdo::actPas() const { return letraDe(opbActPas, kActPas); }
QString frmOperatiAdo::terBan() const { return letraDe(opbTerBan, kTerBan); }

QString frmOperatiAdo::letrasActuales(int regla) const
{
    const QString& letras = regla == 5 ? kLetrasVto : kLetrasRegla;
    // The debit letter comes first: Si for debit and Libre for credit give "SL". With one side
    // unset the result has a single letter that no longer tells its side, so ControlaDatos has to
    // pass before a save.
    return letraDe(reglas[0][regla], letras) + letraDe(reglas[1][regla], letras);
}

void frmOperatiAdo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once. Only the first showing resets the screen, so hiding
    // and showing it again keeps the current state.
    if (!PrimeraVez)
        return;
    PrimeraVez = false;
    IniciaPantalla();
}

void frmOperatiAdo::keyPressEvent(QKeyEvent* e)
{
    if (!TragaEscape(e))
        QDialog::keyPressEvent(e);
}

void frmOperatiAdo::closeEvent(QCloseEvent* e)
{
    GrabaPosicionForm(this);
    QDialog::closeEvent(e);
}

bool frmOperatiAdo::eventFilter(QObject* o, QEvent* e)
{
    // Moving to another kind makes the last lookup stale, so the action buttons go off until
    // BuscaTipoCuenta runs. The event is still passed on, and the option gets its focus as usual.
    if (e->type() == QEvent::FocusIn)
        soloSalir();
    return QDialog::eventFilter(o, e);
}

void frmOperatiAdo::soloSalir()
{
    for (QPushButton* b : { cmdAnula, cmdGraba, cmdMod, cmdNew, cmdUndo })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
}

void frmOperatiAdo::IniciaPantalla()
{
    // The frame is enabled first because a widget inside a disabled frame cannot take the focus.
    frameCodigo->setEnabled(true);
    soloSalir();
    opbActPas->button(0)->setFocus();
    desmarca(opbActPas);
    desmarca(opbTerBan);
    // With an empty key IniciaEdicion returns at once, so no edit can start before both parts are
    // chosen again.
    ClaveOperati.clear();
    setFixedHeight(TwipsAPixeles(this, kAltoCodigo, true));
}

void frmOperatiAdo::BuscaTipoCuenta()
{
    // Runs after a click in either group but waits until both have a choice. Pasivo with Bancos,
    // for instance, gives the key "PB". After a successful read exactly one of Modify and New is
    // enabled; after a failed one neither is touched.
    if (actPas().isEmpty() || terBan().isEmpty())
        return;
    ClaveOperati = actPas() + terBan();
    bool ok = true;
    const bool hay = LeeOperati(actPas(), terBan(), &ok).has_value();
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    cmdMod->setEnabled(hay);
    cmdNew->setEnabled(!hay);
}

void frmOperatiAdo::LimpiaOperativa(int lado)
{
    for (QButtonGroup* g : reglas[lado == 0 ? 0 : 1])
        desmarca(g);
}

void frmOperatiAdo::ponLetras(int regla, const QString& letras)
{
    const QString& validas = regla == 5 ? kLetrasVto : kLetrasRegla;
    for (int lado = 0; lado < 2; ++lado) {
        // The string must hold at least two letters, debit then credit. A letter outside the valid
        // ones gives -1, for which there is no button, so that rule stays unchosen and
        // ControlaDatos will ask for it. For rule 5, "NL" checks id 2 for debit and id 3 for
        // credit.
        const int id = int(validas.indexOf(letras.at(lado)));
        if (QAbstractButton* b = reglas[lado][regla]->button(id))
            b->setChecked(true);
    }
}

void frmOperatiAdo::IniciaEdicion()
{
    if (ClaveOperati.size() != 2)
        return;
    const QString ap = ClaveOperati.left(1);
    const QString tb = ClaveOperati.mid(1, 1);
    // Defaults are worked out for both paths. New shows them as they are, and Modify lays the
    // stored row over them.
    QStringList letras = OperatiPorDefecto(ap, Constantes().ComoCdSe, Constantes().ComoDstn);
    m_cargados.reset();
    if (cmdAnula->isEnabled()) {
        bool ok = true;
        const auto guardados = LeeOperati(ap, tb, &ok);
        if (!ok) {
            MuestraErrorProducido();
            return;
        }
        if (guardados)
            letras = MezclaOperati(letras, *guardados);
        // If the row has gone since the lookup, a list of null values, one per field, is kept
        // instead of no list. The save can thus still tell this Modify from a New, for which
        // m_cargados stays empty.
        m_cargados = guardados.value_or(QVariantList(CamposOperati().size()));
    }
    CargandoPantalla = true;
    LimpiaOperativa(0);
    LimpiaOperativa(1);
    // A frame whose constant is 0 is shown but cannot be changed. Its rules keep the letters
    // loaded below and are still checked and saved.
    for (QGroupBox* m : marcosSeccion)
        m->setEnabled(Constantes().ComoCdSe != 0);
    for (QGroupBox* m : marcosDestino)
        m->setEnabled(Constantes().ComoDstn != 0);
    for (int i = 0; i < 6; ++i)
        ponLetras(i, letras[i]);
    frameDatos->setTitle(TituloOperati(ap, tb));
    // The key must not change during an edit. Disabling the frame keeps its options checked, so
    // actPas() and terBan() go on returning the kind being edited.
    frameCodigo->setEnabled(false);
    setFixedHeight(TwipsAPixeles(this, kAltoCodigo + kAltoDatos + 75, true));
    // cmdGraba stays off until MarcaCambio sees a change. cmdAnula is left out of the list because
    // its state still says whether this is a Modify.
    for (QPushButton* b : { cmdMod, cmdNew, cmdGraba, cmdSalir })
        b->setEnabled(false);
    cmdUndo->setEnabled(true);
    CargandoPantalla = false;
}

bool frmOperatiAdo::ControlaDatos()
{
    // Returns false after showing the box, so each check below can warn and reject in one
    // statement.
    auto aviso = [](const QString& texto, const QString& titulo) {
        MuestraCaja(EnMarco(texto), vbExclamation, titulo);
        return false;
    };
    if (actPas().isEmpty()) {
        frameCodigo->setEnabled(true);
        return aviso(QStringLiteral("Indicar 1ª Parte del Código"), QStringLiteral("Código no Digitado o incompleto"));
    }
    if (terBan().isEmpty()) {
        frameCodigo->setEnabled(true);
        return aviso(QStringLiteral("Indicar 2ª Parte del Código"), QStringLiteral("Código no Digitado o incompleto"));
    }
    // Stops at the first unset rule, with debit before credit, so at most one warning appears for
    // each attempt.
    for (int lado = 0; lado < 2; ++lado)
        for (const QButtonGroup* g : reglas[lado])
            if (g->checkedId() < 0)
                return lado == 0 ? aviso(QStringLiteral("Completar la operativa para datos DEBE"),
                                       QStringLiteral("ERROR: Operativa DEBE Incompleta"))
                                 : aviso(QStringLiteral("Completar la operativa para datos HABER"),
                                       QStringLiteral("ERROR: Operativa HABER Incompleta"));
    return true;
}

void frmOperatiAdo::MarcaCambio()
{
    // Salir goes off with the first change, which leaves Graba, Undo or, in a Modify, Anula as the
    // buttons that end the edit.
    cmdGraba->setEnabled(true);
    cmdSalir->setEnabled(false);
}

void frmOperatiAdo::cmdGraba_Click()
{
    if (!ControlaDatos())
        return;
    QStringList letras;
    for (int i = 0; i < 6; ++i)
        letras << letrasActuales(i);
    QString campo;
    // m_cargados goes along with the new letters, so the save receives the values as they were
    // when Modify loaded them, or none for New.
    const ResultadoGraba r = GrabaOperati(actPas(), terBan(), letras, m_cargados, &campo);
    // On failure the edit stays open with the chosen options, so the user can try again.
    if (r == ResultadoGraba::Fallo)
        return;
    if (r != ResultadoGraba::Grabado) {
        // The field's position picks the caption, which requires CamposOperati() and
        // kTitulosReglas to keep the same order. A name not in the list gives -1 and an empty
        // caption.
        const qsizetype regla = CamposOperati().indexOf(campo);
        AvisaGrabaRehusada(r, actPas() + terBan(), regla < 0 ? QString() : QString::fromLatin1(kTitulosReglas[regla]));
        muestraTipoGuardado();
        return;
    }
    IniciaPantalla();
}

// After a refused save: the kind still chosen, as stored now, offering Modify or New.
void frmOperatiAdo::muestraTipoGuardado()
{
    frameCodigo->setEnabled(true);
    setFixedHeight(TwipsAPixeles(this, kAltoCodigo, true));
    // Editing left Salir off and perhaps Graba on. They are reset before the lookup, which then
    // turns on Modify or New.
    soloSalir();
    BuscaTipoCuenta();
    (cmdMod->isEnabled() ? cmdMod : cmdNew)->setFocus();
}

void frmOperatiAdo::cmdAnula_Click()
{
    const QString clave = actPas() + terBan();
    // The second button, No, is the default, so pressing Enter by reflex deletes nothing.
    if (MuestraCaja(EnMarco(QStringLiteral("¿Realmente Desea Anular el Registro?")),
            vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("Permiso para Anular Registro ") + clave)
        != vbYes)
        return;
    switch (AnulaOperati(actPas(), terBan())) {
    case ResultadoAnula::Fallo:
        MuestraErrorProducido();
        return;
    // A row that has already gone is reported, and the screen then resets just as after a
    // deletion. Only a failure keeps the edit open.
    case ResultadoAnula::Desaparecido: {
        const QString t = QStringLiteral("Registro ") + clave + QStringLiteral(" Desaparecido");
        MuestraCaja(EnMarco(t), vbCritical, t);
        break;
    }
    case ResultadoAnula::Anulado:
        break;
    }
    IniciaPantalla();
}

void frmOperatiAdo::cmdUndo_Click()
{
    // cmdGraba is enabled only after a change, so an untouched edit is left without asking.
    if (cmdGraba->isEnabled()
        && MuestraCaja(EnMarco(QStringLiteral("¿Desea perder las Modificaciones Realizadas en el Registro?")),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes)
        return;
    IniciaPantalla();
}

} // namespace velmor
