#pragma once
// The program driven as its user drives it: a user who answers the boxes, a driver of
// the modal windows, the program's end, and the keys a user types in the entry, fee
// invoice, pre-settlement, settlement and posting windows reached from the menu.

#include "ComunidadPrueba.h"
#include "core/Importe.h"
#include "core/Mensajes.h"
#include "shell/FunArranque.h"
#include "shell/FunPrincipal.h"
#include "shell/ModuloMain.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QTimer>
#include <functional>

class QAction;
class QDialog;
class QWidget;

class QAbstractButton;

namespace velmor
{
class AAA_PrincipalAdo;
class Base;
class frmFraHonor;
struct DatosRemesa;
}

namespace velmor::prueba
{

// The box shown as the program shows it, a key typed where its focus is and the
// answer it gives.
int TecleaEnCaja(const Caja& c, Qt::Key tecla);

// A user who records every box and answers Yes to the questions listed, No to any other;
// a box whose text holds one of the texts of teclas is shown and takes its key.
class UsuarioNuevo : public Responder
{
public:
    QStringList textos;
    QStringList siA;
    QList<std::pair<QString, Qt::Key>> teclas;
    int muestra(const Caja& c) override
    {
        const QString t = c.texto.trimmed();
        textos << t;
        for (const auto& [texto, tecla] : teclas)
            if (t.contains(texto))
                return TecleaEnCaja(c, tecla);
        if ((c.estilo & 7) != vbYesNo && (c.estilo & 7) != vbYesNoCancel)
            return vbOK;
        for (const QString& s : siA)
            if (t.contains(s))
                return vbYes;
        return vbNo;
    }
    QString pide(const Entrada& en) override
    {
        textos << en.texto.trimmed();
        return aceptaPropuesta ? en.propuesta : respuesta;
    }
    // What the user types where a text is asked, or Enter on what the box proposes.
    QString respuesta;
    bool aceptaPropuesta = false;
    QStringList preguntasCorrecto() const { return textos.filter(QStringLiteral("CORRECTO?")); }
};

// Drives every modal window as it opens: a window with a driver is handed to it, the
// 2008 chart conversion of the first opening without one is carried out, any other is
// closed.
class ConductorVentanas : public QObject
{
public:
    QStringList vistas;
    QHash<QString, std::function<void(QWidget*)>> conductores;

    ConductorVentanas()
    {
        m_reloj.setInterval(5);
        connect(&m_reloj, &QTimer::timeout, this, &ConductorVentanas::mira);
        m_reloj.start();
    }

private:
    void mira();

    QTimer m_reloj;
};

// A fresh installation started for a walk of the menu, its first start's windows gone
// through by a ConductorVentanas: the main window, or nothing.
std::unique_ptr<AAA_PrincipalAdo> ArrancaParaElMenu(EntornoPrueba& e, SesionPrueba& s, Motor motor,
    const QString& empresa = QStringLiteral("PRUEBA"));

struct FinPrograma {
    ~FinPrograma()
    {
        CierraSesionDeTrabajo();
        LiberaInstancia();
    }
};

// What a test of the program leaves behind, dropped after it: its session's handles,
// the instance lock and the hooks it set.
void LimpiaPrograma();

// The accounting database, and one value read from it as text.
const Base& dalvex();
// The last day of the quarter of that day: the fee invoice's and the settlement's date.
QDate FinDeTrimestre(const QDate& dia);
QString valor(const QString& sql, const QVariantList& v = {});

// The administrator's remittance of the day through bank 2100-0418, the receipts due
// five days later, on the remittance template of the constants.
DatosRemesa remesaDePrueba(const QDate& dia);
// The bank's Norma 19 returns file of one receipt of property 012, owner 001.
QByteArray FicheroDevolucion(const QDate& dia, qint64 centimos);
// The bank returns owner 001's receipt of 312,60: the file read, the returns template
// checked and the return posted; cdAs gets the template's code.
void devuelveRecibo(const QDate& dia, UsuarioNuevo& usuario, QString& cdAs);

// What the program's postings use and a new accounting lacks, typed in the maintenance
// windows from the menu: the due-date kind "L" (Liquidacion, CORRIENTE); the office's
// section "000"; the settlements' counter "LQ" (automatic, controlling the day, its
// proposed numbers); the templates of the settlements ("LQ", NORMAL, counter "LQ"),
// the bank remittances ("RM", REMESAS) and the returned receipts ("DR", NORMAL), these
// two numbered by the general counter "GR", each with one movement line. False when one
// of them is not stored.
bool creaLoQueUsanLosAsientos(ConductorVentanas& conductor, AAA_PrincipalAdo& w);

// Keys typed where the focus is, as a user types them.
void escribe(const QString& t);
void pulsa(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier);
// Alt and a button's underlined letter; the button shows its press before it acts.
void pulsaAlt(QAbstractButton* b, Qt::Key letra);
// The window brought to the front, as a user clicks on it before typing.
void activa(QWidget* v);
// A menu item opened with keys: Alt and the menu's digit, then each key in the menu
// then open (a submenu's letter, an item's, Enter).
void abreConTeclas(QWidget& w, Qt::Key menu, const QList<Qt::Key>& teclas);

// A menu item triggered, the modal window it opens handed to alAbrir as it shows and
// closed after it when left open; one closed while it was still being shown stays in
// its loop hidden, and is shown and closed again.
void AbreDesdeMenu(QAction* a, const std::function<void(QDialog*)>& alAbrir);

// Every window the menu's enabled program items open, one after the other, handed to
// alAbrir with the item's window name as AbreDesdeMenu hands it.
void CadaVentanaDelMenu(AAA_PrincipalAdo& w, const std::function<void(const QString&, QDialog*)>& alAbrir);

// A window driven here is closed however its driver ends.
struct Cierra {
    QWidget* v;
    ~Cierra() { v->close(); }
};

// Accounts typed in "Cuenta" from the menu, one after the other in the one window: the
// code, Enter, the name, the save button; then its exit button. The save's questions
// about a missing tax id, bank or CCC are answered Yes. True when every account was saved.
bool cuentasDesdeMenu(ConductorVentanas& conductor, AAA_PrincipalAdo& w, UsuarioNuevo& usuario,
    const QStringList& codigos, const QStringList& nombres);

// An expense's line of the entry window: account, the keys typed on the concept
// code's cell before its Enter (Enter alone when empty; "\r\b", Enter and Backspace,
// empties the code a new line brings), concept and amount on the debit side, due on
// the entry's date with type "L".
struct LineaGasto {
    QString cuenta, con, concepto, importe;
};

// A new entry typed in the entry window as the README tells: template, date, and the
// account whose pending items Enter pulls (none when empty).
void abreAsiento(const QDate& dia, const QString& partida);
// Then Tab to "Cerrar Asiento" (three times when nothing was pulled) and Space, Alt+A, each
// expense's line cell by cell, and the bank's line that balances them; the entry is
// left unsaved.
void tecleaLineas(const QDate& dia, const QList<LineaGasto>& gastos, const QString& banco);
// Its steps: the grid opened on its first line, and one expense's line typed.
void abreLineas();
void tecleaLinea(const QDate& dia, const LineaGasto& g);
void tecleaGasto(const QDate& dia, const QString& partida, const QList<LineaGasto>& gastos, const QString& banco);

// The fee invoice typed in "FraHonor" from field to field: the date's digits (none
// keeps the proposed date), Enter, the period "T", the VAT rate over its default
// (none keeps it), Space on Continue. False when Enter did not lead to Continue.
bool tecleaFactura(frmFraHonor* f, const QString& digitos, const QString& iva);

// What the fee window showed when its invoice was typed.
struct FacturaTecleada {
    bool hecha = false;
    QString cdAs, ctaIva, ctaVentas, cdSe, tpcIva;
};
// The quarter's fee invoice typed in "FraHonor" from the menu: the quarter's last day
// and the rate typed, the date confirmed when it is not near today, the selection
// confirmed.
FacturaTecleada facturaDelTrimestre(
    ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre, UsuarioNuevo& usuario, const QString& iva);

// The grid of the pre-settlement window, each row's cells trimmed.
using FilasPreliq = QList<QStringList>;
struct PreliqTecleada {
    FilasPreliq vistas, tecleadas;
    // Every line's column and owner cells in sight.
    bool aLaVista = false;
    bool grabada = false;
};
// The pre-settlement of property 012 typed in "Preliq" from the menu: the code, Enter,
// a click on Continue; on each line whose concept code textoPropio names, a click on its
// printed text's cell, the entry's own text and Enter; on each line that columna gives
// a column for, a click on its column's cell, the column and Enter; Alt+G and Yes.
PreliqTecleada preliquida(ConductorVentanas& conductor, AAA_PrincipalAdo& w, UsuarioNuevo& usuario,
    const std::function<QString(const QString& co)>& columna,
    const std::function<bool(const QString& co)>& textoPropio = {});

// The settlement of property 012 typed in "Liquid" from the menu, then posted in
// "ContaLiq" from the menu. Liquid: the code, Enter, "O", Enter, Enter past the
// concept, the date's digits, Alt+C (refused: no concept), the concept, Alt+C, the
// grid as it comes, Alt+G and Yes. ContaLiq: the code, Enter, "O", Enter, the date's
// digits, Enter, Alt+C and Yes. total gets the amounts the grid shows, lineas (when
// given) its lines: concept code, amount, printed text, column and owner.
// impresion, when given, drives the settlement's printing window the save opens.
void liquidaYContabiliza(ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre,
    UsuarioNuevo& usuario, Importe& total, QStringList* lineas = nullptr,
    const std::function<void(QWidget*)>& impresion = {});

// Its posting alone: "ContaLiq" from the menu as above.
void contabilizaLiquidacion(ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre, UsuarioNuevo& usuario);

// The monthly fee of property 012 typed in the property window from the menu, with the
// first settlement's start, which a new property lacks, and saved; what the fee's box
// shows once left.
QString honorarioDeFinca(ConductorVentanas& conductor, AAA_PrincipalAdo& w, const QDate& trimestre, const QString& honorario);

} // namespace velmor::prueba
