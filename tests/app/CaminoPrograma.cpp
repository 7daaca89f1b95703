/*
 * Drives the program's windows with keys and clicks, so that tests follow the road of a user from
 * the menu to the saved data. The usual helper registers a driver under the window's class name
 * and opens the window with abreConTeclas, which comes back once the modal window has closed.
 * Meanwhile ConductorVentanas::mira finds the window and runs the driver, which leaves its results
 * in the helper's locals for checking afterwards. UsuarioNuevo holds the questions to accept,
 * which must be listed before the window opens, and the messages shown.
 */
#include "CaminoPrograma.h"

#include "accounting/AjustesKum.h"
#include "accounting/ConstantesDalVex.h"
#include "accounting/FunDalVexDao.h"
#include "core/Estado.h"
#include "EntornoPrueba.h"
#include "core/Sql.h"
#include "ledger/Plan08_GnTitulosTransforma.h"
#include "ledger/frmAsienAdo.h"
#include "ledger/frmContarAdo.h"
#include "ledger/frmSecionAdo.h"
#include "properties/frmFinca.h"
#include "receipts/FunConfecDkBanco.h"
#include "receipts/FunRboDvBanco.h"
#include "receipts/FunSelecRbosBanco.h"
#include "settlement/FunPreliq.h"
#include "settlement/frmContaLiq.h"
#include "settlement/frmFraHonor.h"
#include "settlement/frmImprePreLiq.h"
#include "settlement/frmLiquid.h"
#include "settlement/frmPreliq.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/MenuPrincipal.h"
#include "shell/RespuestaQt.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace velmor::prueba
{

namespace
{

// One record of a bank's Norma 19 returns file, fields placed from position 1.
QByteArray registroDevolucion(const char* codigo, const QList<QPair<int, QByteArray>>& campos)
{
    // The record starts as 162 blanks and each field overwrites its own length, so a value must
    // fit before the end or the record grows. Positions count from 1: a date of six digits at 17
    // takes bytes 16 to 21.
    QByteArray r(162, ' ');
    r.replace(0, 2, codigo);
    r.replace(2, 2, "90");
    for (const auto& [desde, v] : campos)
        r.replace(desde - 1, v.size(), v);
    return r + "\r\n";
}

// cifras(31260, 10) gives "0000031260". A number with more digits than the width is not cut, and
// would run over the field after it.
QByteArray cifras(qint64 v, int largo) { return QByteArray::number(v).rightJustified(largo, '0'); }

} // namespace

QByteArray FicheroDevolucion(const QDate& dia, qint64 centimos)
{
    // A file with a single return. Its amount is repeated in the totals 58 and 59 so that they
    // agree, and the counts at 115 do too: 3 records from 53 to 58, and 5 in the whole file.
    const QByteArray f = dia.toString("ddMMyy").toLatin1();
    return registroDevolucion("51", { { 5, "S0000001H" }, { 14, "000" }, { 17, f }, { 29, "ADMINISTRADOR SL" }, { 89, "1234" }, { 93, "5678" } })
        + registroDevolucion("53", { { 5, "H12345678" }, { 14, "001" }, { 17, f }, { 23, f }, { 29, "COMUNIDAD 012" },
            { 69, "21000418450200051332" } })
        + registroDevolucion("56", { { 29, "ANA PEREZ" }, { 89, cifras(centimos, 10) }, { 99, "012" }, { 105, "001" },
            { 115, "CUOTA@PISO 1" }, { 155, "1" } })
        + registroDevolucion("58", { { 89, cifras(centimos, 10) }, { 105, cifras(1, 10) }, { 115, cifras(3, 10) } })
        + registroDevolucion("59", { { 89, cifras(centimos, 10) }, { 105, cifras(1, 10) }, { 115, cifras(5, 10) } });
}

QDate FinDeTrimestre(const QDate& dia)
{
    // Whole division gives the quarter: August is (8 - 1) / 3 * 3 + 3 = 9, so 1 September, a month
    // on, a day back, 30 September. Going through the next month's first day gives the right
    // length of month, and December passes into January without a special case.
    return QDate(dia.year(), (dia.month() - 1) / 3 * 3 + 3, 1).addMonths(1).addDays(-1);
}

const Base& dalvex()
{
    // Read from the state at each call, so that it follows the connection in use at that moment.
    return Estado().ConexionDalVex;
}

QString valor(const QString& sql, const QVariantList& v)
{
    // A null value becomes an empty text, so callers cannot tell it from a blank one.
    return ValorUnico(dalvex(), sql, v).toString();
}

void LimpiaPrograma()
{
    // The session pointer goes first, before anything is closed. The state is reset again at the
    // end so that nothing the closing calls leave in it reaches the next test.
    Estado().sesion = nullptr;
    ReiniciaEstadoPrueba();
    CierraDalVexDao();
    LiberaInstancia();
    PonEnlacesSesion({});
    ReiniciaEstadoPrueba();
}

// A remittance tied to one day: for 31/03/2024 it falls due on 05/04/2024 and its file is
// RB240331.CSB. The presenter's text is looked up by nif, which must therefore be filled before
// it.
DatosRemesa remesaDePrueba(const QDate& dia)
{
    DatosRemesa r;
    r.cdAs = VlrIniAstoRemesa("G");
    r.feDoc = dia.toString("dd/MM/yyyy");
    r.txCo = "COBRO RECIBO";
    r.nif = "S0000001H";
    r.presentador = TextoNifDirectorio(r.nif); // as the window fills it
    r.sufijo = "000";
    r.entidad = "2100";
    r.oficina = "0418";
    r.vencimiento = dia.addDays(5).toString("dd/MM/yyyy");
    r.fichero = "RB" + dia.toString("yyMMdd") + ".CSB";
    r.disquete = false;
    return r;
}

// Reads a made-up bank file with one return of 312,60, takes the proposed entry code, checks it
// and saves. A failed check leaves just this function, so the caller has to ask Qt Test whether to
// go on. cdAs is set only once the file has been read.
void devuelveRecibo(const QDate& dia, UsuarioNuevo& usuario, QString& cdAs)
{
    LecturaDevoluciones dv;
    QVERIFY2(LeeDatosDevoluciones(FicheroDevolucion(dia, 31260), dv), qPrintable(dv.fallo + usuario.textos.join('|')));
    cdAs = VlrIniAstoDevolRbos("G");
    QString txAs;
    QCOMPARE(CompruebaAsientoDevolucion(cdAs, txAs), QString());
    usuario.siA << "Permiso para ORDENAR Flex y GENERAR Movimientos de Devolución";
    // Remembers how many messages there were, so that a failure prints just those of the save.
    const qsizetype cajas = usuario.textos.size();
    QVERIFY2(GrabaDevoluciones(cdAs, dv.feDoc, dv.filas) == FinDevolucion::Hecha,
        qPrintable(usuario.textos.mid(cajas).join('|')));
}

// Looks for modal windows on screen and deals with each once: its registered driver, the built-in
// steps for Plan08_GnTitulosTransforma, or a plain close.
void ConductorVentanas::mira()
{
    for (QWidget* m : QApplication::topLevelWidgets()) {
        // A window stays open over many passes, and its driver runs event loops in which this
        // method can be entered again. The property keeps it from being driven twice, so it is set
        // before anything else is done.
        if (!m->isModal() || !m->isVisible() || m->property("velmorConducida").toBool())
            continue;
        m->setProperty("velmorConducida", true);
        // The class name includes the namespace, so drivers are registered as "velmor::frmLiquid"
        // and not "frmLiquid". It is noted in vistas even when there is no driver.
        const QString clase = QString::fromLatin1(m->metaObject()->className());
        vistas << clase;
        const auto c = conductores.find(clase);
        // A test that registers its own driver for this window takes precedence over these steps.
        if (auto* plan = qobject_cast<Plan08_GnTitulosTransforma*>(m); plan && c == conductores.end()) {
            UsuarioNuevo u;
            u.siA << QStringLiteral("¿Da permiso para Grabar");
            Responder* antes = PonResponder(&u);
            plan->eligeFichero(QStringLiteral("NuevoPlan08.xlsx"));
            plan->cmdSigue->click();
            plan->cmdGraba->click();
            // u lives only in this block, so the earlier responder must be back before it ends.
            PonResponder(antes);
            if (plan->isVisible())
                plan->close();
            continue;
        }
        if (c == conductores.end()) {
            // Without a driver the window would wait forever and hold up the code that opened it.
            m->close();
            continue;
        }
        // Run outside the timer, so that the window's own loop is running; on a
        // display with a window manager, once the window is active and holds the
        // focus, as a user waits to see it before typing.
        QTimer::singleShot(0, m, [f = *c, m] {
            m->activateWindow();
            (void)QTest::qWaitFor([m] {
                // Being active is not enough: keys go to the focused widget, which must already be
                // inside this window.
                QWidget* foco = QApplication::focusWidget();
                return m->isActiveWindow() && foco && foco->window() == m;
            });
            // Runs even when the wait has run out. The driver was copied from the map, so it can
            // be removed or replaced there in the meantime, and the timer is bound to m, so it
            // does not fire for a destroyed window.
            f(m);
        });
    }
}

void escribe(const QString& t)
{
    // Each key where the focus then is, as the user types it.
    for (const QChar c : t)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}
void pulsa(Qt::Key k, Qt::KeyboardModifiers m)
{
    QTest::keyClick(QApplication::focusWidget(), k, m);
}

void pulsaAlt(QAbstractButton* b, Qt::Key letra)
{
    // A button's shortcut shows it pressed for a moment and clicks on release. Returning before
    // that would let the caller look at the result too early.
    pulsa(letra, Qt::AltModifier);
    (void)QTest::qWaitFor([b] { return !b->isDown(); });
}

// Saves several accounts in one opening of the window. nombres goes by the same index as codigos
// and must be at least as long.
bool cuentasDesdeMenu(ConductorVentanas& conductor, AAA_PrincipalAdo& w, UsuarioNuevo& usuario,
    const QStringList& codigos, const QStringList& nombres)
{
    usuario.siA << "No se ha indicado Nif" << "Falta Banco, Dirección o Población del Banco"
                << "No se ha Indicado los Códigos del CCC";
    conductor.conductores.insert("velmor::frmCuentaAdo", [&](QWidget* c) {
        const Cierra cierra { c };
        activa(c);
        // After each save the code box holds the code, selected.
        for (int i = 0; i < codigos.size(); ++i) {
            escribe(codigos[i]);
            pulsa(Qt::Key_Return);
            escribe(nombres[i]);
            c->findChild<QPushButton*>("cmdGraba")->click();
        }
        c->findChild<QPushButton*>("cmdSalir")->click();
    });
    abreConTeclas(w, Qt::Key_7, { Qt::Key_C, Qt::Key_2 });
    // The driver refers to this call's own arguments, so it must not stay registered after the
    // return.
    conductor.conductores.remove("velmor::frmCuentaAdo");
    // The answer comes from the database, not the window: one account without text there makes it
    // false.
    for (const QString& cd : codigos)
        if (valor("SELECT TxCt FROM " + dalvex().tabla("Cuenta") + " WHERE CdCt = ?", { cd }).isEmpty())
            return false;
    return true;
}

// Makes the quarter's settlement of property 012 and then posts it to the books. total is added
// to, not set, so it must start at zero to hold this settlement alone; lineas may be null.
void liquidaYContabiliza(ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre,
    UsuarioNuevo& usuario, Importe& total, QStringList* lineas, const std::function<void(QWidget*)>& impresion)
{
    const QString digitos = trimestre.toString("ddMMyyyy");
    // A date after today, or more than ten days before, is confirmed.
    usuario.siA << "Permiso para grabar la Liquidación"
                << "SI -> Correcto: Continua el Programa"
                << "¿Es correcto " + trimestre.toString("dd/MM/yyyy") + "?";
    // The settlement's printing, which follows the save, is driven only when asked.
    const std::optional<LanzadorImpreLiquid> lanzador
        = impresion ? std::nullopt : std::optional(PonLanzadorImpreLiquid({}));
    // The launcher was replaced above by an empty one only when no printing driver was given.
    // Otherwise the printing window opens and this driver handles it.
    if (impresion)
        conductor.conductores.insert("velmor::frmImpreLiquid", impresion);
    QStringList sinConcepto;
    // The driver just notes what it sees, because a QVERIFY inside it would leave only the driver.
    // The -1 remains if the window never gets as far as its grid, and then the check on filas
    // fails.
    bool focoEnConcepto = false, grabada = false;
    int filas = -1;
    conductor.conductores.insert("velmor::frmLiquid", [&](QWidget* x) {
        auto* l = static_cast<frmLiquid*>(x);
        const Cierra cierra { x };
        escribe("012");
        pulsa(Qt::Key_Return);
        escribe("O");
        pulsa(Qt::Key_Return);
        pulsa(Qt::Key_Return);
        escribe(digitos);
        const qsizetype antes = usuario.textos.size();
        // First try on purpose without a concept: the window must refuse, say why and put the
        // focus on the concept box. That is why "cuota" can then be typed without choosing a box.
        pulsaAlt(l->cmdSigue, Qt::Key_C);
        sinConcepto = usuario.textos.mid(antes);
        focoEnConcepto = QApplication::focusWidget() == l->txtTxCo;
        escribe("cuota");
        pulsaAlt(l->cmdSigue, Qt::Key_C);
        // Mode "G" means the lines are ready to be saved. In another mode the guard closes the
        // window and the checks below report it.
        if (l->modo() != "G")
            return;
        filas = l->Flex1->rowCount();
        for (int f = 0; f < filas; ++f) {
            // A cell that does not read as an amount is left out of the total.
            if (const auto pts = LeeImporte(l->Flex1->item(f, 3)->text()))
                total += *pts;
            if (lineas) {
                QStringList celdas;
                for (int c = 2; c < l->Flex1->columnCount(); ++c)
                    celdas << (l->Flex1->item(f, c) ? l->Flex1->item(f, c)->text().trimmed() : QString());
                *lineas << celdas.join(' ');
            }
        }
        pulsaAlt(l->cmdGraba, Qt::Key_G);
        // Saved means three things together: the window is back in mode "P", there is exactly one
        // settlement with this property, type and date, and the property's phase has moved to
        // LIQUID.
        grabada = l->modo() == "P"
            && ValorUnico(Estado().DaoBaseLiqDeFin,
                   "SELECT COUNT(*) FROM " + Estado().DaoBaseLiqDeFin.tabla("DtsGrals")
                       + " WHERE CdFin = '012' AND TipoLiq = 'O' AND FeLiq = ?",
                   { trimestre })
                    .toInt()
                == 1
            && ValorUnico(Estado().DaoBaseKum,
                   "SELECT FaseLiq FROM " + Estado().DaoBaseKum.tabla("Finca") + " WHERE CdFin = '012'")
                    .toString()
                    .trimmed()
                == "LIQUID";
        // The printing window may have been opened by the save and taken the focus, and Alt+S goes
        // wherever the focus is.
        activa(l);
        pulsaAlt(l->cmdSalir, Qt::Key_S);
    });
    abreConTeclas(w, Qt::Key_2, { Qt::Key_L, Qt::Key_L });
    // Puts back the launcher that was set aside, before the checks, since a failing one returns at
    // once.
    if (lanzador)
        PonLanzadorImpreLiquid(*lanzador);
    // last() is not valid on an empty list, so no message at all is compared as an empty text.
    QCOMPARE(sinConcepto.isEmpty() ? QString() : sinConcepto.last(),
        QString("Indicar Concepto del Recibo al Propietario"));
    QVERIFY(focoEnConcepto);
    QVERIFY2(filas > 0, qPrintable(usuario.textos.join('|')));
    QVERIFY2(grabada, qPrintable(usuario.textos.join('|')));
    QVERIFY2(
        usuario.textos.contains("Permiso para grabar la Liquidación"), qPrintable(usuario.textos.join('|')));
    // contabilizaLiquidacion counts messages, so those of the settlement are dropped first.
    usuario.textos.clear();
    contabilizaLiquidacion(conductor, w, trimestre, usuario);
}

// Posts the settlement already saved for the same property, type and date. The messages must be
// empty on entry, as a leftover "Proceso Finalizado" would be counted too; they are emptied again
// at the end.
void contabilizaLiquidacion(ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre, UsuarioNuevo& usuario)
{
    const QString digitos = trimestre.toString("ddMMyyyy");
    usuario.siA << "SI -> Correcto: Continua el Programa" << "¿Es correcto " + trimestre.toString("dd/MM/yyyy") + "?";
    conductor.conductores.insert("velmor::frmContaLiq", [&](QWidget* x) {
        auto* c = static_cast<frmContaLiq*>(x);
        const Cierra cierra { x };
        escribe("012");
        pulsa(Qt::Key_Return);
        escribe("O");
        pulsa(Qt::Key_Return);
        escribe(digitos);
        pulsa(Qt::Key_Return);
        pulsaAlt(c->cmdSigue, Qt::Key_C);
        pulsaAlt(c->cmdSalir, Qt::Key_S);
    });
    abreConTeclas(w, Qt::Key_2, { Qt::Key_L, Qt::Key_C });
    QCOMPARE(
        usuario.textos.filter(QRegularExpression("^Encontrados \\d+ Movimientos de Liquidación")).size(), 1);
    QCOMPARE(usuario.textos.filter("Proceso Finalizado").size(), 1);
    usuario.textos.clear();
}

// Sends the keys to each box by name, not to the focus. Empty digits or VAT leave the value the
// window proposes.
bool tecleaFactura(frmFraHonor* f, const QString& digitos, const QString& iva)
{
    if (!digitos.isEmpty())
        QTest::keyClicks(f->txtFeDoc, digitos);
    for (QLineEdit* c : { f->txtFeDoc, f->txtCdCnt, f->txtCdCt[1], f->txtCdCt[2] })
        QTest::keyClick(c, Qt::Key_Return);
    QTest::keyClicks(f->txtPeriLiq, "T");
    for (QLineEdit* c : { f->txtPeriLiq, f->txtTxCo, f->txtCdCt[3] })
        QTest::keyClick(c, Qt::Key_Return);
    if (!iva.isEmpty())
        QTest::keyClicks(f->txtImpto1, iva);
    for (QLineEdit* c : { f->txtImpto1, f->txtCdCt[4], f->txtCdSe })
        QTest::keyClick(c, Qt::Key_Return);
    // The focus reaching the button is taken as the sign that the boxes accepted their values. If
    // it is elsewhere, nothing is pressed and the caller gets false.
    if (QApplication::focusWidget() != f->cmdSigue)
        return false;
    QTest::keyClick(f->cmdSigue, Qt::Key_Space);
    return true;
}

// Types into the entry window that has the focus. With an empty partida it stops at that box and
// leaves it untouched.
void abreAsiento(const QDate& dia, const QString& partida)
{
    escribe("GR");
    pulsa(Qt::Key_Return);
    escribe(dia.toString("ddMMyyyy"));
    pulsa(Qt::Key_Return);
    if (!partida.isEmpty()) {
        escribe(partida);
        pulsa(Qt::Key_Return);
    }
}

void abreLineas()
{
    // Tabs until the focus is on the button, ten times at most, so that a window where it cannot
    // be reached does not loop forever.
    for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != "cmdCerrarAsto"; ++i)
        pulsa(Qt::Key_Tab);
    pulsa(Qt::Key_Space);
    pulsa(Qt::Key_A, Qt::AltModifier);
}

void tecleaLinea(const QDate& dia, const LineaGasto& g)
{
    escribe(g.cuenta);
    pulsa(Qt::Key_Return);
    // An empty con is passed with an Enter of its own, so this case sends two in a row where a
    // filled one sends its text and one.
    if (g.con.isEmpty())
        pulsa(Qt::Key_Return);
    else
        escribe(g.con);
    pulsa(Qt::Key_Return);
    escribe(g.concepto);
    pulsa(Qt::Key_Return);
    pulsa(Qt::Key_Right);
    escribe(dia.toString("ddMMyyyy"));
    pulsa(Qt::Key_Return);
    escribe("L");
    pulsa(Qt::Key_Return);
    escribe(g.importe);
    pulsa(Qt::Key_Return);
    escribe("D");
    pulsa(Qt::Key_Return);
}

void tecleaLineas(const QDate& dia, const QList<LineaGasto>& gastos, const QString& banco)
{
    abreLineas();
    for (const LineaGasto& g : gastos)
        tecleaLinea(dia, g);
    // Each line ends with the focus on the account box of the next one, which is where the bank's
    // account is typed after the last expense.
    escribe(banco);
    pulsa(Qt::Key_Return);
}

void tecleaGasto(
    const QDate& dia, const QString& partida, const QList<LineaGasto>& gastos, const QString& banco)
{
    abreAsiento(dia, partida);
    tecleaLineas(dia, gastos, banco);
}

// Triggers a menu action that blocks while its dialog is open, and has a timer work inside that
// loop. The first modal dialog found is given to alAbrir and then ended. If the action opens none,
// alAbrir is not called.
void AbreDesdeMenu(QAction* a, const std::function<void(QDialog*)>& alAbrir)
{
    QPointer<QDialog> abierta;
    bool vista = false;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (vista) {
            // A dialog can be hidden while it still exists. Ending it works by hiding it, which
            // has no effect on one already hidden, so it is shown first.
            if (abierta && !abierta->isVisible()) {
                abierta->show();
                abierta->QDialog::done(QDialog::Rejected);
            }
            return;
        }
        abierta = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!abierta)
            return;
        // Set before the call, because alAbrir may run event loops in which the timer fires again.
        vista = true;
        alAbrir(abierta);
        // The pointer turns null if alAbrir destroyed the dialog. Calling QDialog's own done skips
        // what the window's class may do on closing, such as asking a question.
        if (abierta && abierta->isVisible())
            abierta->QDialog::done(QDialog::Rejected);
    });
    reloj.start(5);
    a->trigger();
}

void CadaVentanaDelMenu(AAA_PrincipalAdo& w, const std::function<void(const QString&, QDialog*)>& alAbrir)
{
    for (const ElementoMenu& el : MenuPrincipal()) {
        // Passes over entries that are not commands, are hidden, do not belong to this program or
        // open no window.
        if (el.clase != ClaseElemento::Orden || el.oculto || !EsPrograma(el) || el.ventana.isEmpty())
            continue;
        QAction* a = w.accion(el.nombreCompleto());
        // Skipped without notice, so a caller that needs a given window must note which ones
        // alAbrir received.
        if (!a || !a->isEnabled())
            continue;
        AbreDesdeMenu(a, [&](QDialog* d) { alAbrir(el.ventana, d); });
    }
}

void activa(QWidget* v)
{
    v->activateWindow();
    (void)QTest::qWaitForWindowActive(v);
}

// Opens the menu with Alt and a letter or digit, then gives each key to the menu on top. The last
// one opens the window, and its keyClick returns only when that modal window has closed, so the
// driver must be registered beforehand.
void abreConTeclas(QWidget& w, Qt::Key menu, const QList<Qt::Key>& teclas)
{
    activa(&w);
    pulsa(menu, Qt::AltModifier);
    for (const Qt::Key k : teclas) {
        QWidget* abierto = nullptr;
        // With no menu on screen the rest of the keys would go to the wrong widget, so it gives up
        // and leaves the caller's checks to fail.
        if (!QTest::qWaitFor([&abierto] { return (abierto = QApplication::activePopupWidget()) != nullptr; }))
            return;
        QTest::keyClick(abierto, k);
        // A submenu's letter: its menu takes the next key.
        if (auto* m = qobject_cast<QMenu*>(abierto); m && m->activeAction() && m->activeAction()->menu())
            (void)QTest::qWaitFor([sub = m->activeAction()->menu()] { return QApplication::activePopupWidget() == sub; });
    }
}

int TecleaEnCaja(const Caja& c, Qt::Key tecla)
{
    std::unique_ptr<QMessageBox> caja(RespuestaQt::construyeCaja(c));
    // Answered here, not by the driver of the modal windows.
    caja->setProperty("velmorConducida", true);
    // open() returns at once, unlike exec(), so the key can be sent from here.
    caja->open();
    // The key must land inside this box. If it never gets the focus, the result is vbCancel and no
    // key is sent.
    if (!QTest::qWaitFor([&caja] {
            QWidget* foco = QApplication::focusWidget();
            return caja->isVisible() && foco && foco->window() == caja.get();
        }))
        return vbCancel;
    QTest::keyClick(QApplication::focusWidget(), tecla);
    (void)QTest::qWaitFor([&caja] { return !caja->isVisible(); });
    return RespuestaQt::respuesta(*caja);
}

// Creates the movement kind, section, counter and templates that later entries use. The counter
// comes before the templates because the "lq" template names it; "gr" is not created here and must
// exist already.
bool creaLoQueUsanLosAsientos(ConductorVentanas& conductor, AAA_PrincipalAdo& w)
{
    const Base& d = dalvex();
    conductor.conductores.insert("velmor::frmTipVtoAdo", [](QWidget* x) {
        const Cierra cierra { x };
        activa(x);
        // "\r" in these texts acts as Enter, since keyClicks turns that character into the Return
        // key.
        for (const char* t : { "L", "\r", "liquidacion", "\r" })
            escribe(QString::fromLatin1(t));
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Return);
        pulsa(Qt::Key_Space);
    });
    abreConTeclas(w, Qt::Key_7, { Qt::Key_C, Qt::Key_V });
    conductor.conductores.insert("velmor::frmSecionAdo", [](QWidget* x) {
        const Cierra cierra { x };
        activa(x);
        for (const char* t : { "000", "\r", "seccion despacho" })
            escribe(QString::fromLatin1(t));
        QTest::mouseClick(static_cast<frmSecionAdo*>(x)->cmdGraba, Qt::LeftButton);
    });
    abreConTeclas(w, Qt::Key_7, { Qt::Key_C, Qt::Key_3 });
    // The settlements' counter: code, Enter, text, Enter; a click ticks the day control
    // and another the automatic numbering; Enter through the proposed days and numbers to
    // Save, and Enter.
    conductor.conductores.insert("velmor::frmContarAdo", [](QWidget* x) {
        auto* c = static_cast<frmContarAdo*>(x);
        const Cierra cierra { x };
        activa(x);
        for (const char* t : { "lq", "\r", "liquidaciones", "\r" })
            escribe(QString::fromLatin1(t));
        QTest::mouseClick(c->CheckCtrlDia, Qt::LeftButton);
        QTest::mouseClick(c->CheckCntAuto, Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            escribe(QStringLiteral("\r"));
    });
    abreConTeclas(w, Qt::Key_7, { Qt::Key_C, Qt::Key_C });
    // The three templates in one window: code, Enter, text, Enter, counter, Enter; the
    // form's list drops down on its first entry, the arrows to the form; Enter to the
    // grid's first line, on its number of equal lines; "0", Enter to its movement kind,
    // "M" and Enter; a click on Save, which leaves the window on the code box.
    const QList<Qt::Key> normal { Qt::Key_Down, Qt::Key_Up }, remesas { Qt::Key_Down, Qt::Key_Down };
    conductor.conductores.insert("velmor::frmAsienAdo", [normal, remesas](QWidget* x) {
        auto* a = static_cast<frmAsienAdo*>(x);
        const Cierra cierra { x };
        activa(x);
        for (const auto& [cd, tx, cnt, formulario] :
            { std::tuple { "lq", "liquidaciones", "lq", normal }, { "rm", "remesas al banco", "gr", remesas },
                { "dr", "devolucion recibos", "gr", normal } }) {
            for (const char* t : { cd, "\r", tx, "\r", cnt, "\r" })
                escribe(QString::fromLatin1(t));
            for (const Qt::Key k : formulario)
                pulsa(k);
            for (const char* t : { "\r", "0", "\r", "m", "\r" })
                escribe(QString::fromLatin1(t));
            QTest::mouseClick(a->cmdGraba, Qt::LeftButton);
        }
    });
    abreConTeclas(w, Qt::Key_7, { Qt::Key_C, Qt::Key_6 });
    // Looks in the tables for what was typed. The codes go in as "lq", "rm" and "dr" and are
    // expected in capitals.
    return valor("SELECT COUNT(*) FROM " + d.tabla("TipVto") + " WHERE TipVto = 'L'") == "1"
        && valor("SELECT COUNT(*) FROM " + d.tabla("Secion") + " WHERE CdSe = '000'") == "1"
        && valor("SELECT CdCnt FROM " + d.tabla("ContarDalVex") + " WHERE CdCnt = 'LQ' AND CntAuto = 'S'") == "LQ"
        && valor("SELECT COUNT(*) FROM " + d.tabla("Asien") + " WHERE CdAs IN ('LQ', 'RM', 'DR') AND Cola = 0") == "3";
}

// Makes the fee invoice for the quarter and returns what its boxes held. They are read inside the
// driver, while the window still exists.
FacturaTecleada facturaDelTrimestre(
    ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre, UsuarioNuevo& usuario, const QString& iva)
{
    usuario.siA << "¿Es correcto " + trimestre.toString("dd/MM/yyyy") + "?"
                << "¿Confecciona ";
    FacturaTecleada r;
    conductor.conductores.insert("velmor::frmFraHonor", [&](QWidget* x) {
        auto* f = static_cast<frmFraHonor*>(x);
        const Cierra cierra { x };
        r.hecha = tecleaFactura(f, trimestre.toString("ddMMyyyy"), iva);
        r.cdAs = f->txtCdCnt->text().trimmed();
        r.ctaIva = f->txtCdCt[3]->text().trimmed();
        r.ctaVentas = f->txtCdCt[4]->text().trimmed();
        r.cdSe = f->txtCdSe->text().trimmed();
        r.tpcIva = f->txtImpto1->text().trimmed();
    });
    abreConTeclas(w, Qt::Key_2, { Qt::Key_L, Qt::Key_F });
    return r;
}

// Fills in and saves the pre-settlement of property 012. columna gives the column to type for a
// concept, with an empty text to leave the row alone, and must be callable; textoPropio may be
// empty.
PreliqTecleada preliquida(ConductorVentanas& conductor, AAA_PrincipalAdo& w, UsuarioNuevo& usuario,
    const std::function<QString(const QString& co)>& columna, const std::function<bool(const QString& co)>& textoPropio)
{
    const auto filas = [](QTableWidget* g) {
        FilasPreliq r;
        for (int f = 0; f < g->rowCount(); ++f) {
            QStringList fila;
            // A cell without an item becomes an empty text, so each row keeps as many entries as
            // the grid has columns.
            for (int c = 0; c < g->columnCount(); ++c)
                fila << (g->item(f, c) ? g->item(f, c)->text().trimmed() : QString());
            r << fila;
        }
        return r;
    };
    usuario.siA << "Permiso para grabar la PreLiquidación";
    // The pre-settlement's printing, which follows the save, is not part of this road.
    const LanzadorImprePreLiq impresion = PonLanzadorImprePreLiq({});
    PreliqTecleada r;
    conductor.conductores.insert("velmor::frmPreliq", [&](QWidget* x) {
        auto* p = static_cast<frmPreliq*>(x);
        const Cierra cierra { x };
        activa(p);
        QTest::keyClicks(p->txtCdFin, "012");
        QTest::keyClick(p->txtCdFin, Qt::Key_Return);
        QTest::mouseClick(p->cmdSigue, Qt::LeftButton);
        if (p->estado() != "G")
            return;
        // Lets the grid finish its layout, as the positions of its cells are measured next.
        QCoreApplication::processEvents();
        // Taken before any typing, so that r.vistas shows what the window proposed and r.tecleadas
        // what was changed.
        r.vistas = filas(p->Flex1);
        r.aLaVista = true;
        // True only if both cells of each row lie wholly inside the visible area; one cut by the
        // edge makes it false.
        for (int f = 0; f < p->Flex1->rowCount(); ++f)
            for (const int c : { ColColPreliq, ColCdProPreliq })
                r.aLaVista = r.aLaVista
                    && p->Flex1->viewport()->rect().contains(p->Flex1->visualItemRect(p->Flex1->item(f, c)));
        // A cell clicked, typed and Enter.
        const auto teclea = [p](int f, int c, const QString& t) {
            // The cell's rectangle is in the viewport's coordinates, so the click goes there,
            // while the keys go to the grid itself.
            const QPoint en = p->Flex1->visualItemRect(p->Flex1->item(f, c)).center();
            QTest::mouseClick(p->Flex1->viewport(), Qt::LeftButton, {}, en);
            QTest::keyClicks(p->Flex1, t);
            QTest::keyClick(p->Flex1, Qt::Key_Return);
        };
        // Column 5 shows the entry's own text.
        for (int f = 0; f < p->Flex1->rowCount(); ++f) {
            const QString co = p->Flex1->item(f, ColCoPreliq)->text().trimmed();
            if (textoPropio && textoPropio(co))
                teclea(f, ColTxCoKumPreliq, p->Flex1->item(f, 5)->text().trimmed());
            if (const QString col = columna(co); !col.isEmpty())
                teclea(f, ColColPreliq, col);
        }
        r.tecleadas = filas(p->Flex1);
        pulsaAlt(p->cmdGraba, Qt::Key_G);
        r.grabada = p->estado() == "P";
    });
    abreConTeclas(w, Qt::Key_2, { Qt::Key_L, Qt::Key_P, Qt::Key_Return });
    // The launcher set aside on entry goes back once the window has closed.
    PonLanzadorImprePreLiq(impresion);
    return r;
}

// Sets the property's fee and a date, saves, and returns the fee as its box shows it after Enter.
QString honorarioDeFinca(ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre, const QString& honorario)
{
    QString mostrado;
    conductor.conductores.insert("velmor::frmFinca", [&](QWidget* x) {
        auto* f = static_cast<frmFinca*>(x);
        const Cierra cierra { x };
        activa(f);
        QTest::keyClicks(f->txtCdFin, "012");
        QTest::keyClick(f->txtCdFin, Qt::Key_Return);
        f->txtNumero[2]->setFocus(Qt::OtherFocusReason);
        // Everything in the box is selected so that the typed fee replaces the old one and is not
        // added to it.
        f->txtNumero[2]->selectAll();
        QTest::keyClicks(f->txtNumero[2], honorario);
        QTest::keyClick(f->txtNumero[2], Qt::Key_Return);
        mostrado = f->txtNumero[2]->text();
        f->txtFechas[9]->setFocus(Qt::OtherFocusReason);
        // The first day of the quarter before: 31/03/2024 gives 01/04/2024 and then 01/10/2023.
        // The day is added first, because six months back from 30/06 would give 30/12 and not
        // 01/01.
        QTest::keyClicks(f->txtFechas[9], trimestre.addDays(1).addMonths(-6).toString("ddMMyyyy"));
        QTest::keyClick(f->txtFechas[9], Qt::Key_Return);
        QTest::mouseClick(f->cmdGraba, Qt::LeftButton);
    });
    w.accion("mnuFinca")->trigger();
    // The driver writes to a local of this call, so it is removed before returning.
    conductor.conductores.remove("velmor::frmFinca");
    return mostrado;
}

std::unique_ptr<AAA_PrincipalAdo> ArrancaParaElMenu(EntornoPrueba& e, SesionPrueba& s, Motor motor, const QString& empresa)
{
    // Lives just for the start-up and has no drivers, so modal windows that appear meanwhile are
    // closed, or filled in if they are Plan08_GnTitulosTransforma. It is gone on return, and the
    // caller needs one of its own to drive the menu.
    auto arranque = std::make_unique<ConductorVentanas>();
    return ArrancaInstalacionNueva(e, s, motor, empresa);
}

} // namespace velmor::prueba
