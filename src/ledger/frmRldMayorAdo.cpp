/*
 * Maintains the list of up to ten ledger codes related to a base code, as an entry form built on
 * MantenimientoFichero. Typing a base leads to buscaCodigo, which checks its title, makes sure the
 * code is not itself related to another base, and then offers New or Modify according to the
 * relations found. Each related line has a label that rotulaRelacionado refreshes from the title
 * table. Saving checks all the lines together through ControlaRelaciones and writes them with
 * GrabaRelaciones. The base is always texto(1), and line numbers run from 0 in the code but from 1
 * in messages.
 */
#include "ledger/frmRldMayorAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "accounting/FunRldMayor.h"
#include "core/Estado.h"
#include "core/Mensajes.h"
#include "ledger/FunFicherosConta.h"
#include "shell/Enlaces.h"
#include "shell/Twips.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace velmor
{

namespace
{

const QString kIndicarRela = QStringLiteral("Indicar un Mayor Relacionado");
// Prefix of the search target of a related line. objetivoDeValor appends the index and busca reads
// it back, so both must use this constant.
const QString kRela = QStringLiteral("Rela");

void avisaRelacionada(const QString& base)
{
    MuestraCaja(SaltosDeLinea(4) + QStringLiteral("Ese Mayor ya esta Relacionado con el mayor ") + base + SaltosDeLinea(4),
        vbExclamation, QStringLiteral("ERROR: Mayor Relacionado con otro Mayor"));
}

PeticionBusca peticionMayores()
{
    PeticionBusca p = PeticionTabla(Estado().ConexionDalVex, QStringLiteral("Titulo"),
        QStringLiteral("Recno, CdTi, TxTi, ActPas, TerBan"), QStringLiteral("CdTi"),
        QStringLiteral("length(CdTi) = ?"));
    // Fills the placeholder of the length condition, which limits the search to codes of exactly
    // LongTit4 characters. Shorter and longer titles are left out.
    p.valores = { int(Constantes().LongTit4) };
    return p;
}

QString codigoPorRecno(qint64 recno)
{
    const auto r = LeeCamposPorRecno(Estado().ConexionDalVex, QStringLiteral("Titulo"), { QStringLiteral("CdTi") }, recno);
    // An unreadable or vanished row gives an empty code, which callers take as a sign to leave the
    // box as it is.
    return r ? r->value(0).toString() : QString();
}

} // namespace

frmRldMayorAdo::frmRldMayorAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmRldMayorAdo"), QStringLiteral("Mantenimiento Fichero RLDMAYOR"), parent)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    const int ancho = 8400;
    disena(ancho, 750, 4200);
    frameCodigo->setTitle(QStringLiteral("Codigo Mayor BASE"));
    frameDatos1->setTitle(QStringLiteral("Mayores Relacionados"));
    // At least one character, so that a constant of 0 still gives boxes with a width and room to
    // type. The width is that of as many W's, a wide letter, so a full code fits.
    const int lg = qMax(1, int(Constantes().LongTit4));
    QLineEdit* cd = anadeCodigo(r(240, 300, 900, 315), lg);
    const int anchoCd = anchoLetras(lg, QLatin1Char('W'));
    cd->setFixedWidth(anchoCd);
    lblTxTiBase = new QLabel(QStringLiteral("Texto del Titulo de Mayor"), frameCodigo);
    lblTxTiBase->setObjectName(QStringLiteral("lblTxTiBase"));
    // The base code's own search, at the end of its frame: enabled while the frame is.
    cmdBuscaBase = new QPushButton(frameCodigo);
    cmdBuscaBase->setObjectName(QStringLiteral("cmdBusca0"));
    cmdBuscaBase->setIcon(cmdBusca->icon());
    cmdBuscaBase->setToolTip(QStringLiteral("Busca Relaciones YA existentes"));
    // Without focus of its own, the button leaves the cursor in the code box when clicked.
    cmdBuscaBase->setFocusPolicy(Qt::NoFocus);
    const int lado = TwipsAPixeles(this, 420);
    cmdBuscaBase->setGeometry(frameCodigo->width() - lado - TwipsAPixeles(this, 120),
        cd->y() + (cd->height() - lado) / 2, lado, lado);
    connect(cmdBuscaBase, &QPushButton::clicked, this, [this] { buscaEnCodigo(1); });
    // The label takes what is left between box and button, starting 200 twips after the first and
    // ending 100 before the second; hence the 300 subtracted.
    lblTxTiBase->setGeometry(cd->x() + anchoCd + TwipsAPixeles(this, 200), cd->y(),
        cmdBuscaBase->x() - cd->x() - anchoCd - TwipsAPixeles(this, 300), cd->height());
    for (int i = 0; i < 10; ++i) {
        auto* t = new QLineEdit(frameDatos1);
        t->setObjectName(QStringLiteral("txtCdTiRela_%1").arg(i));
        t->setGeometry(r(240, 300 + i * 380, 900, 315));
        t->setFixedWidth(anchoCd);
        t->setMaxLength(lg);
        // Boxes and labels are appended in step, so one index addresses both halves of a line.
        txtCdTiRela << t;
        auto* l = new QLabel(frameDatos1);
        l->setObjectName(QStringLiteral("lblTxTiRela_%1").arg(i));
        const int izq = t->x() + anchoCd + TwipsAPixeles(this, 60);
        l->setGeometry(izq, t->y(), frameDatos1->width() - izq - TwipsAPixeles(this, 100), t->height());
        lblTxTiRela << l;
        anadeValor(t);
    }
    // Drops the click handlers already connected to this form before adding its own. Otherwise one
    // click would run both deletions.
    disconnect(cmdAnula, &QPushButton::clicked, this, nullptr);
    connect(cmdAnula, &QPushButton::clicked, this, &frmRldMayorAdo::cmdAnula_Propio);
    // When the maintenance menu closes the base is looked up again, in either state.
    connect(cmdMnuMntos, &QPushButton::clicked, this, [this] {
        // The connection is made anew on each click and ends after firing once; a lasting one
        // would add another lookup every time the menu was used.
        if (QMenu* m = MenuMantenimientos())
            connect(m, &QMenu::aboutToHide, this, [this] { buscaCodigo(1); }, Qt::SingleShotConnection);
    });
    cmdBusca->setToolTip(QStringLiteral("Busca Titulos de Mayor"));
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    carga(0);
    for (QLabel* l : lblTxTiRela)
        l->setText(kIndicarRela);
}

FichaTabla frmRldMayorAdo::ficha() const
{
    // Each stored row pairs one base with one related code, so a base with three relations takes
    // three rows.
    return { Estado().ConexionDalVex, QStringLiteral("RldMayor"), { QStringLiteral("MyorBase") },
        { QStringLiteral("MyorRela") } };
}

QList<Dependencia> frmRldMayorAdo::dependencias() const
{
    const Base& b = Estado().ConexionDalVex;
    const QString tabla = QStringLiteral("Titulo");
    const QString campo = QStringLiteral("CdTi");
    // The base title comes first, followed by one entry per line, each with a message that names
    // its own line.
    QList<Dependencia> r { { b, tabla, campo, texto(1), CajaSinTituloBase(texto(1)) } };
    const QStringList lineas = relacionados();
    for (int i = 0; i < lineas.size(); ++i)
        r << Dependencia { b, tabla, campo, lineas[i], CajaRelacionadoInexistente(i) };
    return r;
}

QStringList frmRldMayorAdo::relacionados() const
{
    // Returns ten entries, blanks included, so a position in the list is also the line on screen.
    // Dropping the blanks would break the line numbers that DatosCorrectos and dependencias rely
    // on.
    QStringList r;
    for (const QLineEdit* t : txtCdTiRela)
        r << t->text();
    return r;
}

void frmRldMayorAdo::vaciaRelacionados()
{
    for (int i = 0; i < 10; ++i) {
        rellena(txtCdTiRela[i], QString());
        lblTxTiRela[i]->setText(kIndicarRela);
    }
}

void frmRldMayorAdo::buscaCodigo(int)
{
    // Everything is switched off and emptied first, so each outcome below only has to enable what
    // it allows. A read that fails or a code already related elsewhere thus leaves New and Modify
    // disabled.
    cmdAnula->setEnabled(false);
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    EsNuevo = false;
    m_relacionada = false;
    vaciaRelacionados();
    const QString base = texto(1);
    std::optional<TituloMayor> titulo;
    if (base.size() == Constantes().LongTit4)
        titulo = LeeTituloMayor(base);
    // The title is read only for a code of full length, and the label tells the cases apart. If
    // LongTit4 were 4, "43" would ask for the code to be completed, while an unknown "4300" would
    // be shown as nonexistent.
    if (!titulo) {
        lblTxTiBase->setText(base.size() == Constantes().LongTit4 ? QStringLiteral("Titulo de Mayor Inexistente")
                : base.isEmpty()                                  ? QStringLiteral("Indicar Titulo del Mayor Base")
                                                                  : QStringLiteral("Completar Titulo de Mayor"));
    } else {
        lblTxTiBase->setText(
            titulo->TxTi.isNull() ? QStringLiteral("Titulo de Mayor con Nombre Nulo") : titulo->TxTi.toString());
        // No value means the relation could not be read, and an empty string means the code hangs
        // from no other base. Only the latter goes on to read the relations, which keeps a related
        // code from becoming a base too.
        const auto suBase = BaseDeRelacionado(base);
        if (suBase && !suBase->isEmpty()) {
            m_relacionada = true;
            avisaRelacionada(*suBase);
        } else if (const auto filas = suBase ? LeeRelacionados(base) : std::nullopt) {
            if (filas->isEmpty()) {
                cmdNew->setEnabled(true);
                // Records the choice for enterEnCodigo, which has to know whether Enter starts a
                // new entry or a modification.
                EsNuevo = true;
            } else if (filas->size() > 10) {
                MuestraCaja(SaltosDeLinea(6) + QStringLiteral("Se han encontrado mas de 10 relaciones") + SaltosDeLinea(5)
                        + QStringLiteral("Eso es imposible: Avisar a Velmor") + SaltosDeLinea(6),
                    vbCritical, QStringLiteral("Error Lógica estructura Ficheros"));
            } else {
                // One to ten rows fit the boxes, and the lines beyond the last row stay blank from
                // vaciaRelacionados. An eleventh row would have no box, which is why larger lists
                // are refused above.
                cmdMod->setEnabled(true);
                for (int i = 0; i < filas->size(); ++i) {
                    rellena(txtCdTiRela[i], filas->at(i));
                    rotulaRelacionado(i, true);
                }
            }
        }
    }
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(true);
}

void frmRldMayorAdo::rotulaRelacionado(int i, bool avisa)
{
    const QString cd = txtCdTiRela[i]->text();
    if (cd.isEmpty()) {
        lblTxTiRela[i]->setText(kIndicarRela);
        return;
    }
    const QString base = texto(1);
    bool ok = true;
    // The base title is read again for its LgSubC, which is compared with that of the related
    // title. If either read fails, the label keeps its text.
    const auto titulo = LeeTituloMayor(base, &ok);
    if (!ok)
        return;
    if (!titulo) {
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("¿Como llega hasta aqui si no existe el titulo ") + base
                + QStringLiteral("?") + SaltosDeLinea(6),
            vbCritical, QStringLiteral("¿Como llega si no existe el Titulo?"));
        return;
    }
    const auto rela = LeeTituloMayor(cd, &ok);
    if (!ok)
        return;
    if (!rela) {
        lblTxTiRela[i]->setText(QStringLiteral("Titulo Relacionado Inexistente"));
        return;
    }
    lblTxTiRela[i]->setText(rela->TxTi.isNull() ? QStringLiteral("Titulo Reacionado con Nombre Nulo") : rela->TxTi.toString());
    // The warning informs and blocks nothing. It needs a code of full length, and it is shown only
    // after the label has been set.
    if (avisa && rela->LgSubC != titulo->LgSubC && cd.size() == Constantes().LongTit4)
        MuestraCaja(SaltosDeLinea(4) + QStringLiteral("La longitud de las Subcuentas del Mayor") + SaltosDeLinea(2)
                + QStringLiteral("Base ") + base + QStringLiteral(" y el ") + cd + QStringLiteral(" relacionado en la linea ")
                + QString::number(i + 1) + QStringLiteral(",") + SaltosDeLinea(4)
                + QStringLiteral("TIENE DIFERENTE LONGITUD PARA LAS SUBCUENTAS") + SaltosDeLinea(4),
            vbInformation, QStringLiteral("ERROR: Subcuentas con diferentes Longitudes"));
}

void frmRldMayorAdo::cambioValor(QWidget* caja)
{
    MarcaCambios();
    // The cast pointer is only compared with those in the list, so a box that is not a related
    // line gives -1 and gets no label.
    const int i = int(txtCdTiRela.indexOf(static_cast<QLineEdit*>(caja)));
    if (i >= 0)
        rotulaRelacionado(i, true);
}

QString frmRldMayorAdo::tecla(QWidget* caja, const QString& t)
{
    if (caja == txtCodRgtro(1))
        return t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9' ? t : QString();
    auto* c = static_cast<QLineEdit*>(caja);
    // True when the whole text is selected, in which case the key replaces it instead of being
    // added. A full box can then still be overtyped.
    const bool todo = !c->text().isEmpty() && c->selectedText() == c->text();
    return TeclaTextoClave(c->text(), todo, t);
}

void frmRldMayorAdo::enterEnCodigo(int)
{
    // By EsNuevo, whatever New and Mod show.
    if (texto(1).size() != Constantes().LongTit4)
        return;
    if (EsNuevo)
        cmdNew_Click();
    else
        cmdMod_Click();
}

bool frmRldMayorAdo::antesDeEditar(bool nuevo)
{
    // The relation is read again because it may have changed since buscaCodigo looked. A failed
    // read also stops the edit, while a new entry passes without this check.
    if (!nuevo) {
        const auto suBase = BaseDeRelacionado(texto(1));
        if (!suBase)
            return false;
        if (!suBase->isEmpty()) {
            avisaRelacionada(*suBase);
            ponFoco(txtCodRgtro(1));
            return false;
        }
    }
    return true;
}

void frmRldMayorAdo::alEditar(bool)
{
    // Pending events are handled before the buttons are set, so whatever their handlers do to
    // Undo, Graba or Salir is overridden by the lines below.
    QCoreApplication::processEvents();
    cmdUndo->setEnabled(true);
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(false);
}

bool frmRldMayorAdo::DatosCorrectos()
{
    const ControlRelaciones c = ControlaRelaciones(texto(1), relacionados());
    // A negative line means the error belongs to no single box, so the focus stays where it is.
    if (!c.correcto && c.linea >= 0)
        ponFoco(txtCdTiRela[c.linea]);
    return c.correcto;
}

ResultadoGraba frmRldMayorAdo::graba()
{
    // The state of cmdAnula is passed as the third argument. buscaCodigo turns it off, so a change
    // to when the button is enabled also changes what the save is told.
    return GrabaRelaciones(texto(1), relacionados(), cmdAnula->isEnabled()) ? ResultadoGraba::Grabado
                                                                             : ResultadoGraba::Fallo;
}

void frmRldMayorAdo::cmdAnula_Propio()
{
    const QString marca = QStringLiteral("> ") + texto(1) + QStringLiteral(" <");
    if (MuestraCaja(EnMarco(QStringLiteral("¿Realmente Desea Anular todas las Relaciones del Mayor ") + marca
                        + QStringLiteral("?")),
            vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("Permiso para Anular Relaciones del Mayor ") + marca)
        == vbYes) {
        bool habia = true;
        // A failure keeps the screen as it is. Any other outcome, including answering No or
        // finding nothing to delete, goes back to the code.
        if (!AnulaRelaciones(texto(1), &habia)) {
            MuestraErrorProducido();
            return;
        }
        if (!habia) {
            const QString t = QStringLiteral("Registro") + marca + QStringLiteral("Desaparecido");
            MuestraCaja(EnMarco(t), vbCritical, t);
        }
    }
    vuelveACodigo();
}

QString frmRldMayorAdo::objetivoDeValor(QWidget* caja) const
{
    const qsizetype i = txtCdTiRela.indexOf(static_cast<QLineEdit*>(caja));
    // The third line, index 2, gives "Rela2". A box outside the list gives an empty target.
    return i >= 0 ? kRela + QString::number(i) : QString();
}

PeticionBusca frmRldMayorAdo::peticionCodigo(int) const { return peticionMayores(); }

void frmRldMayorAdo::ponCodigoElegido(int, qint64 recno)
{
    const QString cd = codigoPorRecno(recno);
    if (!cd.isEmpty())
        txtCodRgtro(1)->setText(cd);
}

void frmRldMayorAdo::busca(const QString& objetivo)
{
    if (!objetivo.startsWith(kRela))
        return;
    const int i = objetivo.mid(kRela.size()).toInt();
    // value() returns null for an index outside the list, so a target such as "Rela12" is ignored.
    QLineEdit* t = txtCdTiRela.value(i);
    if (!t)
        return;
    // With no search function set, or no row chosen, the number is 0 and the box keeps its text.
    // The focus returns to the line in both cases.
    const qint64 recno = buscador ? buscador(peticionMayores()) : 0;
    if (recno > 0) {
        const QString cd = codigoPorRecno(recno);
        if (!cd.isEmpty())
            t->setText(cd);
    }
    ponFoco(t);
}

} // namespace velmor
