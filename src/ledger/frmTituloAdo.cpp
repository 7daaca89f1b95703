/*
 * Maintains ledger titles, whose codes have four lengths, one for each level. buscaCodigo follows
 * the code as it is typed, fills the row of the matching level and enables Modify or New, which
 * enterEnCodigo then starts. In the data, tecla filters the characters, cambioValor and
 * casilla_Click mark changes, and enterEnValor with siguienteDeCasilla carries the focus across
 * boxes and tabs. The level of the current code picks the row that field lookups and Undo refer
 * to. CargandoDatos and m_pestanaCallada keep handlers quiet while the code itself sets values or
 * switches tabs.
 */
#include "ledger/frmTituloAdo.h"

#include "accounting/AjustesDalVex.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "core/FunPuesto.h"
#include "core/Mensajes.h"
#include "core/Sql.h"
#include "ledger/frmTituloAdoComun.h"
#include "masters/FunFicherosGenerales.h"
#include "shell/Twips.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace velmor
{

namespace
{

const QString kIndicar = QStringLiteral("Indicar Código Titulo de Mayor");
const QString kCompletar = QStringLiteral("Completar Código Titulo de Mayor");
const QString kInexistente = QStringLiteral("Titulo de Mayor Inexistente");
// Name of the account search: objetivoDeValor returns it for the last sub-account box and busca
// accepts no other.
const QString kBuscaCuenta = QStringLiteral("CDCT");

// Width in pixels of n capital W, about the widest letter, so that n characters of a usual text
// fit.
int anchoW(const QWidget* w, int n) { return QFontMetrics(w->font()).horizontalAdvance(QString(n, QLatin1Char('W'))); }

using tituloado::campo;
using tituloado::kHintUltima;

} // namespace

CasillaTres::CasillaTres(const QString& texto, QWidget* parent)
    : QCheckBox(texto, parent)
{
    // The third state must be switched on for a box to be shown gray.
    setTristate(true);
}

void CasillaTres::ponMarca(Casilla3 m)
{
    // Gray is stored as partially checked; marca() reverses this mapping, so the two must be
    // changed together.
    setCheckState(m == Casilla3::Marcada ? Qt::Checked : m == Casilla3::Clara ? Qt::Unchecked : Qt::PartiallyChecked);
}

Casilla3 CasillaTres::marca() const
{
    switch (checkState()) {
    case Qt::Checked: return Casilla3::Marcada;
    case Qt::Unchecked: return Casilla3::Clara;
    default: return Casilla3::Gris;
    }
}

// A click only swaps checked and unchecked. From gray it goes to checked, and gray cannot be
// reached by clicking: it has to be set through ponMarca.
void CasillaTres::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

frmTituloAdo::frmTituloAdo(QWidget* parent)
    : MantenimientoFichero(QStringLiteral("frmTituloAdo"), QStringLiteral("Mantenimiento Fichero TITULO"), parent)
{
    const ConstantesDalVex& k = Constantes();
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    const int ancho = 12240;
    const int altoDatos = 6000;
    disena(ancho, 750, altoDatos);
    frameCodigo->setGeometry(r(120, 60, 2200, 750));
    // At first the box takes no more than a first-level code. buscaCodigo raises the limit as
    // existing titles are found, which is why the width below is already that of level 4.
    QLineEdit* cd = anadeCodigo(r(240, 300, 900, 315), qMax(1, int(k.LongTit1)));
    const int anchoCd = anchoW(cd, qMax(1, int(k.LongTit4)));
    cd->setFixedWidth(anchoCd);
    // Placed from the right edge because the width depends on the configured length and the font.
    cd->move(frameCodigo->width() - anchoCd - TwipsAPixeles(this, 200), cd->y());
    lblTxTi = new QLabel(kIndicar, this);
    lblTxTi->setObjectName(QStringLiteral("lblTxTi"));
    lblTxTi->setGeometry(r(2460, 330, 7400, 315));
    lblTipoCuenta = new QLabel(this);
    lblTipoCuenta->setObjectName(QStringLiteral("lblTipoCuenta"));
    lblTipoCuenta->setGeometry(r(10000, 330, 2300, 315));
    lblTipoCuenta->hide();
    frameDatos1->setTitle(QString());

    sstDatos = new QTabWidget(frameDatos1);
    sstDatos->setObjectName(QStringLiteral("sstDatos"));
    sstDatos->setGeometry(r(60, 60, ancho - 120, altoDatos - 120));
    auto* tab0 = new QWidget;
    auto* tab1 = new QWidget;
    auto* tab2 = new QWidget;
    auto* tab3 = new QWidget;
    sstDatos->addTab(tab0, QStringLiteral("Titulos de Mayor"));
    sstDatos->addTab(tab1, QStringLiteral("Claves de Agrupamiento"));
    sstDatos->addTab(tab2, QStringLiteral("Operativa de los Movimientos"));
    sstDatos->addTab(tab3, QStringLiteral("Reservado para Usos Futuros"));
    // Tab changes made by the code set m_pestanaCallada first, so that only the others run
    // sstDatos_Click.
    connect(sstDatos, &QTabWidget::currentChanged, this, [this] {
        if (!m_pestanaCallada)
            sstDatos_Click();
    });

    // First tab: the four levels, level 4 on top, and the ledger's extras.
    construyeNiveles(tab0, ancho);
    construyeExtras(tab0, ancho);
    // Second tab: the prohibited keys.
    construyeClaves(tab1, ancho);
    // Third tab: the posting rules of each side.
    construyeOperativa(tab2, ancho);
    auto* l = new QLabel(QStringLiteral("PENDIENTE DEFINIR   Y/O  PROGRAMAR"), tab3);
    l->setGeometry(r(600, 600, 6000, 285));

    // The connections from these two buttons to this window are removed first; otherwise a click
    // would run the earlier handler as well as the one connected below.
    disconnect(cmdAnula, &QPushButton::clicked, this, nullptr);
    disconnect(cmdUndo, &QPushButton::clicked, this, nullptr);
    connect(cmdAnula, &QPushButton::clicked, this, &frmTituloAdo::cmdAnula_Propio);
    connect(cmdUndo, &QPushButton::clicked, this, &frmTituloAdo::cmdUndo_Propio);

    // Returns to the first tab without running the tab handler.
    m_pestanaCallada = true;
    sstDatos->setCurrentIndex(0);
    m_pestanaCallada = false;
    frameExtras->hide();
    cmdSalir->setToolTip(QStringLiteral("Finaliza la Ejecucion del Programa Actual"));
    carga(0);
    // The rows are indexed from 1 to 4 like the levels, and they start disabled because no title
    // has been chosen yet.
    for (int n = 1; n <= 4; ++n)
        for (QLineEdit* t : { txtTxTit[n], txtActPas[n], txtTerBan[n] })
            t->setEnabled(false);
}

// The four levels, level 4 on top, each with its menus of kinds.
void frmTituloAdo::construyeNiveles(QWidget* tab0, int ancho)
{
    const ConstantesDalVex& k = Constantes();
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    frameTitulos = new QGroupBox(QStringLiteral(" Nº Nivel, Tipo SubCuentas y Descripción de los Titulos  "), tab0);
    frameTitulos->setObjectName(QStringLiteral("frameTitulos"));
    frameTitulos->setGeometry(r(120, 60, ancho - 480, 1860));
    const int anchoTexto = anchoW(this, qMax(1, int(k.LongTxTi)));
    for (int n = 4; n >= 1; --n) {
        // Level 4 sits at y 300 and level 1 at 300 + 3 * 380 = 1440.
        const int y = 300 + (4 - n) * 380;
        auto* l = new QLabel(QString::number(n), frameTitulos);
        l->setGeometry(r(150, y + 30, 300, 285));
        // Builds one box of the current row, named with its level as in "txtTxTit_3", and
        // registers it with the base class as a value.
        auto caja = [&](const char* nombre, int x, int w, const QString& ayuda) {
            auto* t = new QLineEdit(frameTitulos);
            t->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nombre)).arg(n));
            t->setGeometry(r(x, y, w, 315));
            t->setToolTip(ayuda);
            anadeValor(t);
            return t;
        };
        const QString opciones = QStringLiteral("Pulsar Boton Derecho para ver Opciones");
        txtActPas[n] = caja("txtActPas", 480, 420, opciones);
        txtActPas[n]->setMaxLength(1);
        txtTerBan[n] = caja("txtTerBan", 960, 420, opciones);
        txtTerBan[n]->setMaxLength(1);
        txtTxTit[n] = caja("txtTxTit", 1500, 9000, QStringLiteral("Indicar la Descripción del Titulo de Mayor"));
        txtTxTit[n]->setMaxLength(qMax(1, int(k.LongTxTi)));
        txtTxTit[n]->setFixedWidth(anchoTexto);
        // The row's boxes under the frame's caption, each named for itself.
        txtActPas[n]->setAccessibleName(QStringLiteral("Tipo SubCuentas: Activo, Pasivo o Gestion"));
        txtTerBan[n]->setAccessibleName(QStringLiteral("Tipo SubCuentas: Terceros, Bancos, Inmovilizado o Normales"));
        txtTxTit[n]->setAccessibleName(QStringLiteral("Descripción del Titulo"));
        // Levels 1 and 2 get no menus of kinds, so their menu pointers are not set here.
        if (n >= 3) {
            auto menu = [&](QLineEdit* destino, const char* nombre, const QList<std::pair<const char*, const char*>>& items) {
                auto* m = new QMenu(this);
                m->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(nombre)).arg(n));
                for (const auto& [texto, letra] : items) {
                    QAction* a = m->addAction(QString::fromLatin1(texto));
                    const QString l = QString::fromLatin1(letra);
                    // Box and letter are captured by value, since both local variables are gone by
                    // the time the entry is chosen.
                    connect(a, &QAction::triggered, this, [destino, l] { destino->setText(l); });
                }
                return m;
            };
            mnuActPas[n] = menu(txtActPas[n], "mnuActPas",
                { { "Cuentas de Activo", "A" }, { "Cuentas de Pasivo", "P" }, { "Cuentas de Gestion", "G" } });
            mnuTerBan[n] = menu(txtTerBan[n], "mnuTerBan",
                { { "Cuentas de Terceros", "T" }, { "Cuentas de Bancos", "B" }, { "Cuentas de Inmovilizado", "I" },
                    { "Cuentas Normales", "N" } });
            for (const auto& par : { std::pair { txtActPas[n], mnuActPas[n] }, std::pair { txtTerBan[n], mnuTerBan[n] } }) {
                QLineEdit* t = par.first;
                QMenu* m = par.second;
                // The custom policy replaces the line edit's own Cut and Paste menu with the menu
                // of kinds. The check on opening keeps that menu from changing a row that is not
                // being edited.
                t->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(t, &QWidget::customContextMenuRequested, this, [t, m](const QPoint& p) {
                    if (t->isEnabled())
                        m->exec(t->mapToGlobal(p));
                });
            }
        }
    }
}

// The ledger's extras: sub-account length, new accounts, optional records.
void frmTituloAdo::construyeExtras(QWidget* tab0, int ancho)
{
    const ConstantesDalVex& k = Constantes();
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    frameExtras = new QGroupBox(QStringLiteral(" Extras en Subcuentas "), tab0);
    frameExtras->setObjectName(QStringLiteral("frameExtras"));
    frameExtras->setGeometry(r(120, 2000, ancho - 480, 2700));
    auto* l = new QLabel(QStringLiteral("Longitud SubCuenta sin Incluir el Mayor. -->  (Si = 0, Long. Libre)"), frameExtras);
    l->setGeometry(r(150, 330, 6400, 285));
    txtLgSubCta = new QLineEdit(frameExtras);
    txtLgSubCta->setObjectName(QStringLiteral("txtLgSubCta"));
    txtLgSubCta->setToolTip(QStringLiteral("Longitud Sub Cuenta, SIN INCLUIR long.Titulo"));
    txtLgSubCta->setGeometry(r(6700, 300, 500, 315));
    txtLgSubCta->setMaxLength(2);
    anadeValor(txtLgSubCta);
    cheDaAltas = new CasillaTres(QStringLiteral(" Permite Nuevas Altas"), frameExtras);
    cheDaAltas->setObjectName(QStringLiteral("cheDaAltas"));
    cheDaAltas->setToolTip(QStringLiteral("Marcado en Blanco, Permitira Dar Altas en Contabilidad"));
    cheDaAltas->setGeometry(r(150, 720, 3200, 315));
    cheCodAuto = new CasillaTres(QStringLiteral(" Código Automático"), frameExtras);
    cheCodAuto->setObjectName(QStringLiteral("cheCodAuto"));
    cheCodAuto->setToolTip(QStringLiteral("Marcado en Blanco, El Código en las Altas, será Automático"));
    cheCodAuto->setGeometry(r(3500, 720, 3200, 315));
    anadeValor(cheDaAltas);
    anadeValor(cheCodAuto);
    l = new QLabel(QStringLiteral("Ultima SubCuenta"), frameExtras);
    l->setGeometry(r(150, 1140, 1800, 285));
    txtUltSubCta = new QLineEdit(frameExtras);
    txtUltSubCta->setObjectName(QStringLiteral("txtUltSubCta"));
    txtUltSubCta->setToolTip(
        QStringLiteral("Solo si en altas el Código es Automático, Indicar el Nº de la Ultima Subcuenta"));
    // What an account code has left after a level 4 title: with lengths of 9 and 4, the box takes
    // 5 digits. At least one is kept.
    const int lgSub = qMax(1, int(k.LongCdCt - k.LongTit4));
    txtUltSubCta->setGeometry(r(2000, 1110, 1500, 315));
    txtUltSubCta->setMaxLength(lgSub);
    txtUltSubCta->setFixedWidth(anchoW(txtUltSubCta, lgSub));
    anadeValor(txtUltSubCta);
    lblTxCt = new QLabel(kHintUltima, frameExtras);
    lblTxCt->setObjectName(QStringLiteral("lblTxCt"));
    lblTxCt->setGeometry(r(4300, 1140, 7100, 285));
    frameFichasOpci = new QGroupBox(QStringLiteral(" Pide Fichas Opcionales en Subcuentas  "), frameExtras);
    frameFichasOpci->setObjectName(QStringLiteral("frameFichasOpci"));
    frameFichasOpci->setGeometry(r(150, 1560, ancho - 840, 900));
    // The tuples hold the addresses of the member pointers, so the loop can create the boxes and
    // assign the members too. They stand at x 150, 2900, 5650 and 8400.
    int x = 150;
    for (auto [c, texto, nombre] : { std::tuple { &cheNif, "Datos Fiscales", "cheNif" },
             std::tuple { &cheDtsBco, "Datos Banco y CCC", "cheDtsBco" },
             std::tuple { &cheAnexBco, "Condiciones Cuenta", "cheAnexBco" },
             std::tuple { &cheAmorti, "Datos Amortización", "cheAmorti" } }) {
        *c = new CasillaTres(QString::fromUtf8(texto), frameFichasOpci);
        (*c)->setObjectName(QLatin1String(nombre));
        (*c)->setGeometry(r(x, 360, 2600, 315));
        anadeValor(*c);
        x += 2750;
    }
    // clicked comes from the user's clicks and not from setCheckState, so loading a record does
    // not pass through casilla_Click.
    for (CasillaTres* c : { cheDaAltas, cheCodAuto, cheNif, cheDtsBco, cheAnexBco, cheAmorti })
        connect(c, &QCheckBox::clicked, this, [this, c] { casilla_Click(c); });
}

// The twenty keys, each prohibited or not.
void frmTituloAdo::construyeClaves(QWidget* tab1, int ancho)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    auto* l = new QLabel(QStringLiteral("¿ESTÁ PROHIBIDO Poner Claves en las Subcuentas de este Titulo?"), tab1);
    l->setGeometry(r(120, 120, ancho - 600, 285));
    for (int i = 0; i < 20; ++i) {
        // Keys 0 to 9 go left and 10 to 19 right: key 13 is at x 6000, y 480 + 3 * 370 = 1590. The
        // lists of labels and boxes are filled in key order, so an index into either is the key
        // number.
        const int xc = i < 10 ? 120 : 6000;
        const int y = 480 + (i % 10) * 370;
        auto* c = new QLabel(tab1);
        c->setObjectName(QStringLiteral("lblTextoClave_%1").arg(i));
        c->setGeometry(r(xc, y + 15, 4600, 285));
        lblTextoClave << c;
        auto* t = new QLineEdit(tab1);
        t->setObjectName(QStringLiteral("txtSN_%1").arg(i));
        t->setGeometry(r(xc + 4700, y, 450, 315));
        t->setMaxLength(1);
        txtSN << t;
        anadeValor(t);
    }
}

// The posting rules of the debit and of the credit.
void frmTituloAdo::construyeOperativa(QWidget* tab2, int ancho)
{
    auto r = [this](double x, double y, double w, double h) { return RectTwips(this, x, y, w, h); };
    const char* const titulos[] = { "Cd.Sec", "Cd.Dstn", "Cd.Con", "Tx.Con", "Cd.Doc", "Vto" };
    const char* const sufijos[] = { "CdSe", "Dstn", "CdCo", "TxCo", "CdDo", "Vto" };
    // Index 0 is the debit and 1 the credit in the arrays checkEspecial, frameEspecial, frameGrupo
    // and opb.
    for (int lado = 0; lado < 2; ++lado) {
        checkEspecial[lado] = new CasillaTres(
            lado == 0 ? QStringLiteral("Especial en el Debe") : QStringLiteral("Especial en el Haber"), tab2);
        checkEspecial[lado]->setObjectName(QStringLiteral("checkEspecial_%1").arg(lado));
        checkEspecial[lado]->setGeometry(r(120 + lado * 3600, 60, 3300, 315));
        connect(checkEspecial[lado], &QCheckBox::clicked, this, [this, lado] { checkEspecial_Click(lado); });
        frameEspecial[lado] = new QGroupBox(
            lado == 0 ? QStringLiteral("  Operativa Debe  ") : QStringLiteral("  Operativa Haber  "), tab2);
        frameEspecial[lado]->setObjectName(QStringLiteral("frameEspecial_%1").arg(lado));
        frameEspecial[lado]->setGeometry(r(60, 420 + lado * 2300, ancho - 360, 2200));
        int xg = 90;
        // The first five groups are 1600 wide and start at 90, 1750, 3410, 5070 and 6730; the
        // due-date group, the sixth, starts at 8390 and is wider for its longer captions.
        for (int i = 0; i < 6; ++i) {
            const bool vto = i == 5;
            const int w = vto ? 2900 : 1600;
            auto* marco = new QGroupBox(QString::fromLatin1(titulos[i]), frameEspecial[lado]);
            marco->setGeometry(r(xg, 240, w, 1850));
            xg += w + 60;
            frameGrupo[lado][i] = marco;
            auto* g = new QButtonGroup(this);
            // Group names join field and side, as in "opbCdSeD" or "opbVtoH", and the buttons add
            // their id to that name.
            g->setObjectName(QStringLiteral("opb%1%2").arg(QLatin1String(sufijos[i]), lado == 0 ? "D" : "H"));
            const QStringList textos = vto
                ? QStringList { QStringLiteral("Si, Igual o Menor"), QStringLiteral("Si, Igual o Mayor"),
                      QStringLiteral("No"), QStringLiteral("Libre") }
                : QStringList { QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Libre") };
            for (int j = 0; j < textos.size(); ++j) {
                auto* b = new QRadioButton(textos[j], marco);
                // The due-date group has two kinds of yes, with ids 0 and 1, while the others have
                // one, with id 1. Shifting the others by one makes No 2 and Libre 3 in all groups.
                const int id = vto ? j : j + 1;
                b->setObjectName(g->objectName() + QString::number(id));
                b->setGeometry(r(90, 300 + j * 360, w - 150, 300));
                g->addButton(b, id);
            }
            // A button chosen while a record is being loaded is not an edit.
            connect(g, &QButtonGroup::idClicked, this, [this] {
                if (!CargandoDatos)
                    MarcaCambios();
            });
            opb[lado][i] = g;
        }
    }
}

frmTituloAdo::~frmTituloAdo() = default;

FichaTabla frmTituloAdo::ficha() const
{
    return { Estado().ConexionDalVex, QStringLiteral("Titulo"), { QStringLiteral("CdTi") }, { QStringLiteral("TxTi") } };
}

// The callers here take 0 as a code that fits no level, and 1 to 4 as the row to use.
int frmTituloAdo::nivel() const { return NivelTitulo(texto(1)); }

QWidget* frmTituloAdo::cajaDeCampo(const QString& campo) const
{
    // Without a level, row 1 is used, so that index 0, which holds no box, is not read. The first
    // three fields depend on the level; the rest have a single box.
    const int n = qMax(1, nivel());
    const std::pair<const char*, QWidget*> cajas[] = { { "TxTi", txtTxTit[n] }, { "ActPas", txtActPas[n] },
        { "TerBan", txtTerBan[n] }, { "LgSubC", txtLgSubCta }, { "DaAltas", cheDaAltas }, { "CodAuto", cheCodAuto },
        { "UltSubC", txtUltSubCta }, { "PideDtsBco", cheDtsBco }, { "PideNif", cheNif }, { "PideAnexBco", cheAnexBco },
        { "PideAmorti", cheAmorti } };
    for (const auto& [nombre, caja] : cajas)
        if (campo == QLatin1String(nombre))
            return caja;
    // Null for the fields without a box of their own here, such as the key flags and the posting
    // rules.
    return nullptr;
}

QString frmTituloAdo::rotuloCampo(const QString& campo) const
{
    // The key flags and the posting rules are named by their tab.
    if (campo == QLatin1String("PideClaves"))
        return sstDatos->tabText(1);
    if (campo.startsWith(QLatin1String("Oper")))
        return sstDatos->tabText(2);
    return MantenimientoFichero::rotuloCampo(campo);
}

// Empties the description and both kinds of one level.
void frmTituloAdo::vaciaFila(int n)
{
    for (QLineEdit* t : { txtTxTit[n], txtActPas[n], txtTerBan[n] })
        rellena(t, QString());
}

// Works out the state of the window for the code typed so far. All the action buttons are turned
// off first, and then a title that exists enables Modify, while a missing one enables New only if
// the code has the full length of a level. Rows of higher levels keep their titles, so the parents
// stay in view as the code grows.
void frmTituloAdo::buscaCodigo(int)
{
    const ConstantesDalVex& k = Constantes();
    for (QPushButton* b : { cmdMod, cmdNew, cmdUndo, cmdGraba, cmdAnula })
        b->setEnabled(false);
    cmdSalir->setEnabled(true);
    QLineEdit* cd = txtCodRgtro(1);
    const QString codigo = cd->text();
    const int n = int(codigo.size());
    std::optional<QVariantMap> fila;
    if (n > 0) {
        const Base& b = Estado().ConexionDalVex;
        auto q = Consulta(b, "SELECT TxTi, ActPas, TerBan FROM " + b.tabla(QStringLiteral("Titulo")) + " WHERE CdTi = ?",
            { codigo });
        if (!q)
            MuestraErrorProducido();
        else if (q->next())
            fila = QVariantMap { { "txti", q->value(0) }, { "actpas", q->value(1) }, { "terban", q->value(2) } };
    }
    // The leading zero lets the level itself be the index: niveles[3] is the length of a level 3
    // code.
    const int niveles[] = { 0, int(k.LongTit1), int(k.LongTit2), int(k.LongTit3), int(k.LongTit4) };
    if (fila) {
        cmdMod->setEnabled(true);
        if (!campo(*fila, "TxTi").isNull())
            lblTxTi->setText(campo(*fila, "TxTi").toString());
        for (int nivel = 1; nivel <= 4; ++nivel) {
            // The row to fill is the one whose level length equals the length of the code.
            if (n != niveles[nivel])
                continue;
            const std::pair<QLineEdit*, const char*> cajas[]
                = { { txtTxTit[nivel], "TxTi" }, { txtActPas[nivel], "ActPas" }, { txtTerBan[nivel], "TerBan" } };
            // A null field leaves its box untouched.
            for (const auto& [t, c] : cajas)
                if (!campo(*fila, c).isNull())
                    rellena(t, campo(*fila, c).toString());
            // Lower rows may still show titles of a longer code typed before.
            for (int abajo = nivel + 1; abajo <= 4; ++abajo)
                vaciaFila(abajo);
            // Finding a title allows its children to be typed: with lengths 1, 2, 3 and 4, an
            // existing "4" raises the limit from 1 to 2. A code whose parent does not exist
            // therefore cannot be typed on. The limit is never lowered here.
            if (nivel < 4)
                cd->setMaxLength(qMax(cd->maxLength(), niveles[nivel + 1]));
            break;
        }
        return;
    }
    // No title: the state of the code and the rows of the levels not yet reached.
    if (n == 0) {
        lblTxTi->setText(kIndicar);
        vaciaFila(1);
    } else if (n <= niveles[1]) {
        // At the exact length the title is missing and may be created; below it the code is only
        // half typed. With lengths 1, 3, 4 and 5, "43" asks to be completed, while a missing "430"
        // enables New.
        lblTxTi->setText(n == niveles[1] ? kInexistente : kCompletar);
        vaciaFila(1);
        cmdNew->setEnabled(n == niveles[1]);
    } else if (n <= niveles[2]) {
        lblTxTi->setText(n == niveles[2] ? kInexistente : kCompletar);
        for (int f = 2; f <= 4; ++f)
            vaciaFila(f);
        cmdNew->setEnabled(n == niveles[2]);
    } else if (n <= niveles[3]) {
        // Rows 1 and 2 are kept, as they hold the titles above this code.
        lblTxTi->setText(n == niveles[3] ? kInexistente : kCompletar);
        vaciaFila(3);
        vaciaFila(4);
        cmdNew->setEnabled(n == niveles[3]);
    } else {
        lblTxTi->setText(n >= niveles[4] ? kInexistente : kCompletar);
        rellena(txtTxTit[4], QString());
        // A new level 4 title starts with the two kinds of its level 3 parent, read from the row
        // above; the description starts empty.
        rellena(txtActPas[4], txtActPas[3]->text());
        rellena(txtTerBan[4], txtTerBan[3]->text());
        cmdNew->setEnabled(n >= niveles[4]);
    }
}

void frmTituloAdo::entraCodigo(int i)
{
    // Going back to the code leaves the data: extras and account type are hidden, and the first
    // tab returns without running its handler.
    frameExtras->hide();
    m_pestanaCallada = true;
    sstDatos->setCurrentIndex(0);
    m_pestanaCallada = false;
    lblTipoCuenta->hide();
    MantenimientoFichero::entraCodigo(i);
    // Set after the base class has run, so that these states are the ones that remain.
    cmdGraba->setEnabled(false);
    cmdAnula->setEnabled(false);
    cmdSalir->setEnabled(true);
}

void frmTituloAdo::enterEnCodigo(int)
{
    // An incomplete code leads nowhere. Otherwise the New button, as buscaCodigo left it, tells
    // whether the title is to be created or modified.
    if (nivel() == 0)
        return;
    if (cmdNew->isEnabled())
        cmdNew_Click();
    else
        cmdMod_Click();
}

// ---- Fields ----

QString frmTituloAdo::tecla(QWidget* caja, const QString& t)
{
    // The result is the text to insert in place of the key; an empty one drops it. Letters are
    // compared in capitals, so small ones are accepted and converted.
    const QString u = t.toUpper();
    // Compared with the plain digits 0 to 9, because QChar::isDigit would also let in digits of
    // other scripts.
    const bool digito = t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9';
    if (caja == txtCodRgtro(1) || caja == txtLgSubCta || caja == txtUltSubCta)
        return digito ? t : QString();
    for (int n = 1; n <= 4; ++n) {
        if (caja == txtTxTit[n])
            return u;
        if (caja == txtActPas[n]) {
            if (u == QLatin1String("A") || u == QLatin1String("P") || u == QLatin1String("G"))
                return u;
            const QString cd = texto(1);
            // J is a further kind, accepted under the newer chart of accounts alone and for codes
            // that begin with 8 or 9.
            if (u == QLatin1String("J") && !EsPlanViejo() && (cd.startsWith(u'8') || cd.startsWith(u'9')))
                return u;
            return {};
        }
        if (caja == txtTerBan[n])
            return QStringList { "T", "B", "I", "N" }.contains(u) ? u : QString();
    }
    // The key boxes take S or N and nothing else.
    if (txtSN.contains(static_cast<QLineEdit*>(caja)))
        return u == QLatin1String("S") || u == QLatin1String("N") ? u : QString();
    return {};
}

void frmTituloAdo::cambioValor(QWidget* caja)
{
    MarcaCambios();
    // The account name beside the box follows the number as it is typed.
    if (caja == txtUltSubCta)
        buscaUltSubCta();
}

// Shows the name of the account made of the title code and the typed part: "4300" and "00012" look
// up "430000012". The part is not padded, so a shorter number finds nothing unless such an account
// exists. An empty box shows the hint again without a query.
void frmTituloAdo::buscaUltSubCta()
{
    const QString parte = txtUltSubCta->text();
    if (parte.isEmpty()) {
        lblTxCt->setText(kHintUltima);
        return;
    }
    const Base& b = Estado().ConexionDalVex;
    auto q = Consulta(b, "SELECT TxCt FROM " + b.tabla(QStringLiteral("Cuenta")) + " WHERE CdCt = ?", { texto(1) + parte });
    if (!q) {
        MuestraErrorProducido();
        return;
    }
    lblTxCt->setText(q->next() ? q->value(0).toString() : QStringLiteral("Cuenta Inexistente"));
}

void frmTituloAdo::avanza(QWidget* w)
{
    // A null target leaves the focus where it is.
    if (w)
        ponFoco(w);
}

void frmTituloAdo::enterEnValor(QWidget* caja)
{
    const QString cd = texto(1);
    const ConstantesDalVex& k = Constantes();
    // Where the path ends: Graba if there are changes, otherwise Undo.
    QWidget* grabaOUndo = cmdGraba->isEnabled() ? static_cast<QWidget*>(cmdGraba) : cmdUndo;
    for (int n = 1; n <= 4; ++n) {
        if (caja == txtTxTit[n]) {
            // Only codes with the length of level 3 or 4 go on to the kinds; for the shorter ones
            // the description is the last box.
            if (cd.size() == k.LongTit4)
                avanza(txtActPas[4]);
            else if (cd.size() == k.LongTit3)
                avanza(txtActPas[3]);
            else
                avanza(grabaOUndo);
            return;
        }
        if (caja == txtActPas[n]) {
            // A kind is required, so Enter stays in the box until there is a letter.
            if (!txtActPas[n]->text().isEmpty())
                avanza(txtTerBan[n]);
            return;
        }
        if (caja == txtTerBan[n]) {
            // A level 3 title ends here, while the path of level 4 continues into the extras.
            if (!txtTerBan[n]->text().isEmpty())
                avanza(cd.size() == k.LongTit3 ? grabaOUndo : static_cast<QWidget*>(txtLgSubCta));
            return;
        }
    }
    // The extras run from the sub-account length through the two check boxes to the last
    // sub-account, and then along the four optional records. siguienteDeCasilla holds the steps
    // that start at a check box.
    if (caja == txtLgSubCta)
        avanza(cheDaAltas);
    else if (caja == txtUltSubCta)
        avanza(cheNif);
    else if (auto* c = qobject_cast<CasillaTres*>(caja))
        siguienteDeCasilla(c);
    else if (const qsizetype i = txtSN.indexOf(static_cast<QLineEdit*>(caja)); i >= 0) {
        // After key 19 the path moves to the third tab, the posting rules.
        if (i < 19)
            avanza(txtSN[i + 1]);
        else
            ponPestana(2, true);
    }
}

void frmTituloAdo::siguienteDeCasilla(CasillaTres* c)
{
    // New accounts, automatic code, last sub-account; then tax data, bank data, account conditions
    // and depreciation, after which the second tab opens. The text box in the middle is left
    // through enterEnValor, so a change of order touches both methods.
    if (c == cheDaAltas)
        avanza(cheCodAuto);
    else if (c == cheCodAuto)
        avanza(txtUltSubCta);
    else if (c == cheNif)
        avanza(cheDtsBco);
    else if (c == cheDtsBco)
        avanza(cheAnexBco);
    else if (c == cheAnexBco)
        avanza(cheAmorti);
    else if (c == cheAmorti)
        ponPestana(1, true);
}

void frmTituloAdo::casilla_Click(CasillaTres* c)
{
    // A click both marks the change and moves on, but neither may happen while a record is being
    // shown.
    if (CargandoDatos)
        return;
    MarcaCambios();
    siguienteDeCasilla(c);
}

bool frmTituloAdo::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    auto* c = qobject_cast<CasillaTres*>(caja);
    // Text boxes are left to the ordinary key handling.
    if (!c)
        return false;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter moves on without changing the box, unlike a click or the space bar.
        siguienteDeCasilla(c);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        if (c == cheDaAltas || c == cheCodAuto)
            casilla_Click(c);
        return true;
    }
    // The space bar toggles as on any check box; other characters are dropped.
    const QString s = k->text();
    return !s.isEmpty() && s.at(0).isPrint() && s != QLatin1String(" ");
}

// An empty target means that the box has no search of its own.
QString frmTituloAdo::objetivoDeValor(QWidget* caja) const { return caja == txtUltSubCta ? kBuscaCuenta : QString(); }

void frmTituloAdo::entraValor(QWidget* caja)
{
    // On entry the hint takes the place of the account name; the name returns with typing or on
    // leaving the box.
    if (caja == txtUltSubCta)
        lblTxCt->setText(kHintUltima);
    MantenimientoFichero::entraValor(caja);
}

bool frmTituloAdo::eventFilter(QObject* o, QEvent* e)
{
    // The base class goes first and its answer is returned unchanged; what follows only adds to
    // it.
    const bool r = MantenimientoFichero::eventFilter(o, e);
    // Back from another window (the search), the box names its account again.
    if (e->type() == QEvent::FocusIn && o == txtUltSubCta
        && static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason)
        buscaUltSubCta();
    // Leaving a box counts only during an edit, not while values are being loaded or the data
    // frame is disabled. Leaving the second kind of a level 4 title refreshes the posting rules.
    if (e->type() == QEvent::FocusOut && !CargandoDatos && frameDatos1->isEnabled()) {
        if (o == txtUltSubCta)
            buscaUltSubCta();
        else if (o == txtTerBan[4] && nivel() == 4)
            RefrescaOperativa();
    }
    return r;
}

QWidget* frmTituloAdo::focoUndo() const
{
    // The description in the row of the current level, or null when the code fits none.
    const int n = nivel();
    return n > 0 ? txtTxTit[n] : nullptr;
}

// ---- Search ----

PeticionBusca frmTituloAdo::peticionCodigo(int) const
{
    // The search starts from whatever part of the code has been typed.
    PeticionBusca p = PeticionTabla(Estado().ConexionDalVex, QStringLiteral("Titulo"),
        QStringLiteral("Recno, CdTi, TxTi, ActPas, TerBan"), QStringLiteral("CdTi"), QString(), texto(1));
    p.operador = QStringLiteral("Like");
    return p;
}

void frmTituloAdo::ponCodigoElegido(int, qint64 recno)
{
    const auto r = LeeCamposPorRecno(Estado().ConexionDalVex, QStringLiteral("Titulo"), { QStringLiteral("CdTi") }, recno);
    // If the row cannot be read, the code box keeps what it had.
    if (!r)
        return;
    const QString cd = r->value(0).toString();
    QLineEdit* c = txtCodRgtro(1);
    // Raised to level 4 before the text is set, because a line edit cuts setText to its maximum
    // length and the chosen code may be longer than the current limit.
    c->setMaxLength(qMax(c->maxLength(), int(Constantes().LongTit4)));
    // Typed prefix by prefix, so that each level finds its parent as typing does.
    for (int i = 1; i <= cd.size(); ++i)
        c->setText(cd.left(i));
}

void frmTituloAdo::busca(const QString& objetivo)
{
    if (objetivo != kBuscaCuenta)
        return;
    // The configured column order is used only if it puts the name first in exactly this form; any
    // other value falls back to code first. The text goes straight into the field list, so it has
    // to be one of these two.
    QString orden = VlrIniOrdenCamposCuenta(QStringLiteral("G"));
    if (orden != QLatin1String("TxCt,CdCt"))
        orden = QStringLiteral("CdCt,TxCt");
    PeticionBusca p;
    p.conexion = Estado().ConexionDalVex;
    p.tabla = QStringLiteral("Cuenta");
    p.campos = QStringLiteral("Recno, ") + orden + QStringLiteral(", CdPais, Nif, CdDir");
    p.campoOrden = QStringLiteral("CdCt");
    p.operador = QStringLiteral("Like");
    // Title code and typed part together, so the search begins among the accounts of this title.
    p.valorDesde = texto(1) + txtUltSubCta->text();
    // With no search function set, the result is 0, the same as when nothing is chosen.
    const qint64 recno = buscador ? buscador(p) : 0;
    if (recno > 0) {
        const auto r
            = LeeCamposPorRecno(Estado().ConexionDalVex, QStringLiteral("Cuenta"), { QStringLiteral("CdCt") }, recno);
        // The box holds the part after the title: with a level 4 length of 4, "430000012" leaves
        // "00012".
        if (r)
            txtUltSubCta->setText(r->value(0).toString().mid(Constantes().LongTit4));
    }
    // The focus returns to the box whether or not an account was chosen.
    ponFoco(txtUltSubCta);
}

} // namespace velmor
