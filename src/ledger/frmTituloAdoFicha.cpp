// The ledger title's record: loading it for editing, the key and posting-rule tabs, the
// checks, the save, the delete and the undo.

#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/FunFicherosConta.h"
#include "ledger/frmTituloAdo.h"
#include "ledger/frmTituloAdoComun.h"
#include "schema/FlsDalVexTitulos.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>

namespace velmor
{

namespace
{

using tituloado::campo;
using tituloado::kHintUltima;

// An exclusive QButtonGroup will not let its checked button be unchecked, so exclusivity is lifted
// for the loop and put back afterwards. The group then has checkedId() -1, which letrasLado writes
// as a space.
void desmarca(QButtonGroup* g)
{
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons())
        b->setChecked(false);
    g->setExclusive(true);
}

// An id without a button, such as the -1 of a letter that was not found, clears the group instead
// of leaving the former choice standing.
void eligeOpcion(QButtonGroup* g, int id)
{
    if (QAbstractButton* b = g->button(id))
        b->setChecked(true);
    else
        desmarca(g);
}

// The stored row of a title, all fields; nothing when it is missing, *ok false when the
// read failed (error box shown).
std::optional<QVariantMap> leeTitulo(const QString& cdTi, bool* ok)
{
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, "SELECT * FROM " + b.tabla(QStringLiteral("Titulo")) + " WHERE CdTi = ?", { cdTi });
    *ok = q.has_value();
    if (!q) {
        MuestraErrorProducido();
        return std::nullopt;
    }
    if (!q->next())
        return std::nullopt;
    QVariantMap r;
    const QSqlRecord rec = q->record();
    // Names are stored in lower case because campo() and reglasDelTitulo look them up that way,
    // whatever case the database reports.
    for (int i = 0; i < rec.count(); ++i)
        r.insert(rec.fieldName(i).toLower(), q->value(i));
    return r;
}

} // namespace

// The screen is captured after cargaTitulo has filled the boxes, so the snapshot holds the texts
// as the boxes show them. graba later hands it to GrabaTitulo together with the stored row. A new
// title has no snapshot.
void frmTituloAdo::alEditar(bool nuevo)
{
    cargaTitulo(nuevo);
    if (m_cargado)
        m_cargado->pantalla = enPantalla();
}

// Works in two stages: tabs and boxes are set for the level of the code, then a ledger (level 4)
// gets its extras, keys and special rules, from its row or from defaults. Lower levels leave early
// with the focus on their text.
void frmTituloAdo::cargaTitulo(bool nuevo)
{
    // Dropped before anything else, so that a title that cannot be read does not keep the snapshot
    // of the one edited before; graba takes an empty one as new or vanished.
    m_cargado.reset();
    if (!nuevo) {
        bool ok = true;
        if (const auto fila = leeTitulo(texto(1), &ok))
            m_cargado = TituloCargado { {}, *fila };
    }
    const int n = nivel();
    // The flag is raised around the change of page so that going back to the first tab does not
    // count as a click of the user.
    m_pestanaCallada = true;
    sstDatos->setCurrentIndex(0);
    m_pestanaCallada = false;
    for (int t = 1; t <= 3; ++t)
        sstDatos->setTabEnabled(t, n == 4);
    frameExtras->setVisible(n == 4);
    // The boxes of the four levels are locked first and those of the current level opened below,
    // so nothing stays open from a title of another level. Item 0 is skipped because it holds no
    // box.
    for (int f = 1; f <= 4; ++f)
        for (QLineEdit* t : { txtTxTit[f], txtActPas[f], txtTerBan[f] })
            t->setEnabled(false);
    if (n == 0)
        return;
    txtTxTit[n]->setEnabled(true);
    if (n >= 3) {
        txtActPas[n]->setEnabled(true);
        txtTerBan[n]->setEnabled(true);
    }
    if (n < 4) {
        ponFoco(txtTxTit[n]);
        return;
    }
    const QString codigo = texto(1);
    // While this is true checkEspecial_Click returns at once. Each way out from here must set it
    // back to false, as the branch for a missing row does.
    CargandoDatos = true;
    if (!nuevo) {
        bool ok = true;
        const auto fila = leeTitulo(codigo, &ok);
        if (!fila) {
            CargandoDatos = false;
            if (ok) {
                const QString t = QStringLiteral("Desaparecido el Mayor ") + codigo;
                MuestraCaja(EnMarco(t), vbCritical, t);
            }
            return;
        }
        const QVariant lg = campo(*fila, "LgSubC");
        rellena(txtLgSubCta, lg.isNull() ? QStringLiteral("0") : QString::number(lg.toLongLong()));
        cheDaAltas->ponMarca(MarcaDeValor(campo(*fila, "DaAltas")));
        cheCodAuto->ponMarca(MarcaDeValor(campo(*fila, "CodAuto")));
        rellena(txtUltSubCta, campo(*fila, "UltSubC").toString());
        cheDtsBco->ponMarca(MarcaDeValor(campo(*fila, "PideDtsBco")));
        cheNif->ponMarca(MarcaDeValor(campo(*fila, "PideNif")));
        cheAnexBco->ponMarca(MarcaDeValor(campo(*fila, "PideAnexBco")));
        cheAmorti->ponMarca(MarcaDeValor(campo(*fila, "PideAmorti")));
        const QVariant claves = campo(*fila, "PideClaves");
        const QString sn = claves.isNull() ? QString() : claves.toString();
        // The keys are stored as one text of exactly 20 letters, one per box. Any other length,
        // null included, puts X in all the boxes: a text of 19 letters is not used in part.
        for (int i = 0; i < 20; ++i)
            rellena(txtSN[i], sn.size() == 20 ? QString(sn.at(i)) : QStringLiteral("X"));
        // Loading must end here and not at the foot of the method, because the checkEspecial_Click
        // calls below do nothing while the flag is up.
        CargandoDatos = false;
        QuitaEspecial(0);
        QuitaEspecial(1);
        const QVariant deHa = campo(*fila, "OperDeHa");
        if (!deHa.isNull()) {
            const QString d = deHa.toString();
            for (int lado = 0; lado < 2; ++lado) {
                // Position 0 is debit and position 1 credit. "10" gives Marcada for debit and
                // Clara for credit; with "1" the credit side has no character and is Clara too.
                const QChar c = d.size() > lado ? d.at(lado) : QChar();
                const Casilla3 m = c == u'1' ? Casilla3::Marcada : c == u'2' ? Casilla3::Gris : Casilla3::Clara;
                // QuitaEspecial has just left both boxes clear, so the click code, which shows the
                // frame and fills the groups, runs just for a side whose stored mark differs from
                // that.
                if (m != checkEspecial[lado]->marca()) {
                    checkEspecial[lado]->ponMarca(m);
                    checkEspecial_Click(lado);
                }
            }
        }
    } else {
        rellena(txtLgSubCta, QStringLiteral("0"));
        cheDaAltas->ponMarca(Casilla3::Marcada);
        cheCodAuto->ponMarca(Casilla3::Clara);
        rellena(txtUltSubCta, QString());
        lblTxCt->setText(kHintUltima);
        // Four letters are read by position, in the order Nif, DtsBco, AnexBco, Amorti, so the
        // text must have at least four. They depend on the kind boxes, which must be filled before
        // this point.
        const QString pides = DimePidesPorDefecto(txtActPas[4]->text(), txtTerBan[4]->text());
        cheNif->ponMarca(MarcaDeLetra(pides.at(0)));
        cheDtsBco->ponMarca(MarcaDeLetra(pides.at(1)));
        cheAnexBco->ponMarca(MarcaDeLetra(pides.at(2)));
        cheAmorti->ponMarca(MarcaDeLetra(pides.at(3)));
        for (QLineEdit* t : txtSN)
            rellena(t, QStringLiteral("N"));
        CargandoDatos = false;
        QuitaEspecial(0);
        QuitaEspecial(1);
    }
    QCoreApplication::processEvents();
    // The special boxes may have gone through MarcaCambios while loading. The save button goes off
    // after that, since cmdUndo_Propio reads it enabled as work that would be lost.
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(false);
    m_pestanaCallada = true;
    sstDatos->setCurrentIndex(0);
    m_pestanaCallada = false;
    ponFoco(txtTxTit[4]);
}

// With conClick the page's refresh must run even when the page is already in front. QTabWidget
// signals no change in that case, so sstDatos_Click is called directly.
void frmTituloAdo::ponPestana(int i, bool conClick)
{
    m_pestanaCallada = !conClick;
    const bool cambia = sstDatos->currentIndex() != i;
    sstDatos->setCurrentIndex(i);
    m_pestanaCallada = false;
    if (conClick && !cambia)
        sstDatos_Click();
}

void frmTituloAdo::sstDatos_Click()
{
    ponObjetivo(QString());
    // Rebuilt at each change of page because the kind can be edited on the first tab. It is hidden
    // there, where the boxes themselves are in view.
    lblTipoCuenta->setText(txtActPas[4]->text() + QStringLiteral("   ") + txtTerBan[4]->text());
    lblTipoCuenta->show();
    switch (sstDatos->currentIndex()) {
    case 0: lblTipoCuenta->hide(); break;
    case 1: Rellena_lblTextoClave(); break;
    case 2: RefrescaOperativa(); break;
    default: break;
    }
}

// Looks for the texts of this title and, if there are none, reads again without a code. A failed
// read skips the second attempt. Both a failure and a missing set end in the DESAPARECIDA
// captions, so no caption of another title remains.
void frmTituloAdo::Rellena_lblTextoClave()
{
    const QString codigo = texto(1);
    if (codigo.size() != Constantes().LongTit4)
        return;
    CargandoDatos = true;
    bool ok = true;
    auto textos = LeeTextosClaves(codigo, &ok);
    if (!textos && ok)
        textos = LeeTextosClaves(QString(), &ok);
    if (!ok)
        MuestraErrorProducido();
    if (!textos) {
        if (ok)
            MuestraMensaje(QStringLiteral("Desaparecidos los textos de las claves"), vbCritical);
        // The number is padded to two digits, so the captions run from 00 to 19.
        for (int i = 0; i < 20; ++i)
            lblTextoClave[i]->setText(QStringLiteral("Clave %1 DESAPARECIDA").arg(i, 2, 10, QLatin1Char('0')));
    } else {
        for (int i = 0; i < 20; ++i)
            lblTextoClave[i]->setText(textos->value(i));
    }
    CargandoDatos = false;
    ponFoco(txtSN[0]);
}

// ---- Posting rules ----

void frmTituloAdo::CargaOperatiDelTipo()
{
    bool ok = true;
    // An empty result with ok still true means that the kind has no rules, which is told as
    // information; ok false is a failed read. The rules stay in RsOperati for the checks and the
    // save.
    RsOperati = LeeOperati(txtActPas[4]->text(), txtTerBan[4]->text(), &ok);
    if (!ok) {
        MuestraErrorProducido();
        return;
    }
    if (!RsOperati) {
        QCoreApplication::processEvents();
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Combinacion ActPas con TerBan no Prevista") + SaltosDeLinea(4),
            vbInformation, QStringLiteral("Tipo de Cuenta no prevista en la contabilidad"));
    }
}

// One value carries the letters of both sides: the first character is debit, the last credit. "AB"
// gives A to debit and B to credit, while a single "A" serves both. A null or empty value clears
// the group.
void frmTituloAdo::rellenaGrupo(int regla, int lado, const QVariant& valor)
{
    QButtonGroup* g = opb[lado][regla];
    const QString v = valor.isNull() ? QString() : valor.toString();
    if (v.isEmpty()) {
        desmarca(g);
    } else {
        const QChar letra = lado == 0 ? v.front() : v.back();
        // The position of the letter in LetrasRegla is the id of its option, the reverse of what
        // letrasLado does. A space or an unknown letter gives -1, which clears the group.
        const qsizetype id = letra == u' ' ? -1 : LetrasRegla(regla).indexOf(letra);
        eligeOpcion(g, int(id));
    }
    // Sections and destinations not used by the company: "No" on both sides, fixed.
    const int como = regla == 0 ? Constantes().ComoCdSe : regla == 1 ? Constantes().ComoDstn : 1;
    // Runs after the stored letter was placed, so it overrides it, and it covers both sides
    // whichever one is being filled.
    if (como == 0)
        for (int l = 0; l < 2; ++l) {
            frameGrupo[l][regla]->setEnabled(false);
            eligeOpcion(opb[l][regla], 2);
        }
}

void frmTituloAdo::RellenaLado(int lado, const std::optional<QVariantList>& reglas)
{
    // Without rules, or with a list shorter than six, the value is an invalid QVariant, which
    // rellenaGrupo treats as null and so clears the group.
    for (int i = 0; i < 6; ++i)
        rellenaGrupo(i, lado, reglas ? reglas->value(i) : QVariant());
}

std::optional<QVariantList> frmTituloAdo::reglasDelTitulo()
{
    bool ok = true;
    const auto fila = leeTitulo(texto(1), &ok);
    if (!fila)
        return std::nullopt;
    QVariantList r;
    // The order of CamposReglasTitulo must be that of the groups in opb, because RellenaLado pairs
    // them by index.
    for (const QString& c : CamposReglasTitulo())
        r << fila->value(c.toLower());
    return r;
}

// Takes a side back to having no special rules: box clear, frame hidden and locked, groups empty.
// A code shorter than a ledger's is left untouched.
void frmTituloAdo::QuitaEspecial(int lado)
{
    if (texto(1).size() < Constantes().LongTit4)
        return;
    // The former value is restored, not just false, because this can be called during a load as
    // well as from a click.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    checkEspecial[lado]->ponMarca(Casilla3::Clara);
    CargandoDatos = antes;
    frameEspecial[lado]->hide();
    frameEspecial[lado]->setEnabled(false);
    for (int i = 0; i < 6; ++i)
        desmarca(opb[lado][i]);
    // Comes after the groups were cleared, which would otherwise leave the sections and
    // destinations the company does not use without their fixed "No".
    for (int i = 0; i < 2; ++i)
        if ((i == 0 ? Constantes().ComoCdSe : Constantes().ComoDstn) == 0)
            for (int l = 0; l < 2; ++l) {
                frameGrupo[l][i]->setEnabled(false);
                eligeOpcion(opb[l][i], 2);
            }
}

// Grey removes the special rules. Otherwise the frame is shown, open to edit if checked and locked
// if clear. A checked side takes the title's stored letters while cmdAnula is enabled; in the
// other cases the rules of the kind are the starting point.
void frmTituloAdo::checkEspecial_Click(int lado)
{
    if (CargandoDatos)
        return;
    MarcaCambios();
    const Casilla3 m = checkEspecial[lado]->marca();
    if (m == Casilla3::Gris) {
        QuitaEspecial(lado);
        return;
    }
    frameEspecial[lado]->show();
    frameEspecial[lado]->setEnabled(m == Casilla3::Marcada);
    CargaOperatiDelTipo();
    if (m == Casilla3::Marcada && cmdAnula->isEnabled()) {
        // The stored letters of a title deleted meanwhile leave the groups empty.
        RellenaLado(lado, reglasDelTitulo());
    } else if (RsOperati) {
        RellenaLado(lado, RsOperati);
    }
    QCoreApplication::processEvents();
}

void frmTituloAdo::RefrescaOperativa()
{
    if (nivel() != 4)
        return;
    CargaOperatiDelTipo();
    // With no rules for the kind the groups stay as they are.
    if (!RsOperati)
        return;
    std::optional<QVariantList> delTitulo;
    // A separate flag is needed because an empty delTitulo is also a valid answer. With it the
    // title is read at most once, even when both sides are special.
    bool leido = false;
    for (int lado = 0; lado < 2; ++lado) {
        if (checkEspecial[lado]->marca() == Casilla3::Marcada && cmdAnula->isEnabled()) {
            if (!leido) {
                delTitulo = reglasDelTitulo();
                leido = true;
            }
            RellenaLado(lado, delTitulo);
        } else {
            RellenaLado(lado, RsOperati);
        }
    }
}

// Gives exactly six characters, one per rule, with a space where nothing is chosen. enPantalla
// depends on that fixed length to read each rule by position.
QString frmTituloAdo::letrasLado(int lado) const
{
    QString r;
    for (int i = 0; i < 6; ++i) {
        const int id = opb[lado][i]->checkedId();
        r += id < 0 ? QStringLiteral(" ") : QString(LetrasRegla(i).at(id));
    }
    return r;
}

// ---- Save, delete, undo ----

TituloEnPantalla frmTituloAdo::enPantalla() const
{
    TituloEnPantalla t;
    t.CdTi = texto(1);
    const int n = nivel();
    // At level 0 the text and kind stay empty, since item 0 of the arrays is a null pointer.
    if (n > 0) {
        t.TxTi = txtTxTit[n]->text();
        t.ActPas = txtActPas[n]->text();
        t.TerBan = txtTerBan[n]->text();
    }
    t.LgSubC = txtLgSubCta->text();
    t.DaAltas = cheDaAltas->marca();
    t.CodAuto = cheCodAuto->marca();
    t.UltSubC = txtUltSubCta->text();
    t.PideNif = cheNif->marca();
    t.PideDtsBco = cheDtsBco->marca();
    t.PideAnexBco = cheAnexBco->marca();
    t.PideAmorti = cheAmorti->marca();
    for (const QLineEdit* s : txtSN)
        t.PideClaves << s->text();
    for (int lado = 0; lado < 2; ++lado) {
        // Grey counts as not special, the same as clear.
        t.Especial[lado] = checkEspecial[lado]->marca() == Casilla3::Marcada;
        const QString l = letrasLado(lado);
        for (int i = 0; i < 6; ++i)
            t.Reglas[lado][i] = l.at(i) == u' ' ? QString() : QString(l.at(i));
    }
    return t;
}

bool frmTituloAdo::DatosCorrectos()
{
    // An empty result means that the data passed. Otherwise it names the page and the field at
    // fault, which are turned into a tab and a box below.
    const auto fallo = ControlaDatosTitulo(enPantalla(), &RsOperati);
    if (!fallo)
        return true;
    // A negative page leaves the current tab in front. The keys page is opened with its click so
    // that its captions are loaded; the others are opened quietly.
    if (fallo->pestana >= 0)
        ponPestana(fallo->pestana, fallo->pestana == 1);
    // Level 0 is raised to 1 so that the focus goes to a real box and not to the unused item 0.
    const int n = qMax(1, nivel());
    QWidget* w = nullptr;
    switch (fallo->campo) {
    case CampoTitulo::TxTit: w = txtTxTit[n]; break;
    case CampoTitulo::ActPas: w = txtActPas[n]; break;
    case CampoTitulo::TerBan: w = txtTerBan[n]; break;
    case CampoTitulo::LgSubCta: w = txtLgSubCta; break;
    case CampoTitulo::UltSubCta: w = txtUltSubCta; break;
    case CampoTitulo::DaAltas: w = cheDaAltas; break;
    case CampoTitulo::CodAuto: w = cheCodAuto; break;
    case CampoTitulo::Nif: w = cheNif; break;
    case CampoTitulo::DtsBco: w = cheDtsBco; break;
    case CampoTitulo::AnexBco: w = cheAnexBco; break;
    case CampoTitulo::Amorti: w = cheAmorti; break;
    case CampoTitulo::SN: w = txtSN.value(fallo->indice); break;
    case CampoTitulo::Pestanas: w = sstDatos; break;
    }
    // Must follow the change of page: the click of the keys page puts the focus on its first key,
    // and this moves it to the one at fault.
    ponFoco(w);
    return false;
}

ResultadoGraba frmTituloAdo::graba()
{
    // Modify on a title deleted before its edit began: not added again.
    if (!m_cargado && !edicionNueva())
        return ResultadoGraba::Desaparecido;
    // After the check above, a null snapshot can only mean a new title. GrabaTitulo also receives
    // campoCambiado, to fill in.
    switch (GrabaTitulo(enPantalla(), RsOperati, m_cargado ? &*m_cargado : nullptr, &campoCambiado)) {
    case ResultadoTitulo::Grabado:
        return ResultadoGraba::Grabado;
    case ResultadoTitulo::Cambiado:
        return ResultadoGraba::Cambiado;
    case ResultadoTitulo::Desaparecido:
        return ResultadoGraba::Desaparecido;
    case ResultadoTitulo::YaExiste:
        return ResultadoGraba::YaExiste;
    case ResultadoTitulo::Fallo:
        break;
    }
    return ResultadoGraba::Fallo;
}

void frmTituloAdo::cmdAnula_Propio()
{
    const QString codigo = texto(1);
    // Common way out of a delete that does not go ahead: back to the first tab without its click,
    // then the focus, with the title still being edited.
    auto rehusa = [this] {
        if (sstDatos->currentIndex() != 0) {
            ponPestana(0, false);
            QCoreApplication::processEvents();
        }
        ponFoco(focoUndo());
    };
    const TraboTitulo trabo = ControlaAnulaTitulo(codigo);
    if (trabo == TraboTitulo::Fallo)
        MuestraErrorProducido();
    if (trabo != TraboTitulo::Ninguno) {
        AvisaTraboTitulo(trabo);
        rehusa();
        return;
    }
    if (!confirmaAnula()) {
        rehusa();
        return;
    }
    // The title is tested before the question, but it may come into use while the user answers.
    // AnulaTitulo therefore reports its own obstacle here, and that one is shown in place of the
    // first.
    TraboTitulo despues = TraboTitulo::Ninguno;
    switch (AnulaTitulo(codigo, &despues)) {
    case ResultadoAnulaTitulo::Anulado: break;
    // A title already gone gets a notice and then ends like a successful delete, back at the code,
    // since there is nothing left to edit.
    case ResultadoAnulaTitulo::Desaparecido: avisaDesaparecido(); break;
    case ResultadoAnulaTitulo::Trabado:
        AvisaTraboTitulo(despues);
        rehusa();
        return;
    case ResultadoAnulaTitulo::Fallo:
        MuestraErrorProducido();
        rehusa();
        return;
    }
    vuelveACodigo();
}

void frmTituloAdo::cmdUndo_Propio()
{
    // With the save button off there is nothing to lose and the question is skipped. The second
    // button, No, is the default, so a plain Enter keeps the work.
    if (cmdGraba->isEnabled()
        && MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Desea perder las Modificaciones ") + SaltosDeLinea(4)
                   + QStringLiteral("Realizadas en el Registro?") + SaltosDeLinea(3),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Permiso para Anular Trabajo"))
            != vbYes) {
        ponPestana(0, false);
        ponFoco(focoUndo());
        return;
    }
    vuelveACodigo();
}

} // namespace velmor
