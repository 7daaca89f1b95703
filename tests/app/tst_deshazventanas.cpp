// Every record window of the menu with an Undo question, driven with boxes that take the
// activation as real boxes do: a record chosen, a field changed, Undo answered Yes; then
// saves refused because another workstation changed, deleted or added the record.
// After each box the window shows what is stored, in the state of choosing a record.

#include "CajaQueActiva.h"
#include "CaminoPrograma.h"
#include "ComunidadPrueba.h"
#include "EntornoPrueba.h"
#include "PaseoProcesos.h"
#include "PuestoPrueba.h"
#include "SesionPrueba.h"
#include "core/ClavesInstalacion.h"
#include "core/Estado.h"
#include "core/Sql.h"
#include "schema/FunEmpresas.h"
#include "shell/AAA_PrincipalAdo.h"
#include "shell/Enlaces.h"
#include "shell/FunArranque.h"
#include "shell/MantenimientoFichero.h"
#include "shell/MenuPrincipal.h"
#include "shell/ModuloMain.h"
#include "shell/RotuloCaja.h"
#include "users/FunUsuarios.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::prueba;

class TstDeshazVentanas : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void ventanasDelMenu_data();
    void ventanasDelMenu();
};

namespace
{

// A user who answers Yes to the questions that contain a text of siA, No or Cancel to
// any other, types tecleo where a text is asked, and reads every notice; the boxes are
// kept.
class Usuario : public Responder
{
public:
    QList<Caja> cajas;
    QStringList siA;
    QString tecleo;
    int muestra(const Caja& c) override
    {
        cajas << c;
        switch (c.estilo & 7) {
        case vbOKOnly: return vbOK;
        case vbYesNo:
        case vbYesNoCancel:
            for (const QString& s : siA)
                if (c.texto.contains(s) || c.titulo.contains(s))
                    return vbYes;
            return vbNo;
        default: return vbCancel;
        }
    }
    QString pide(const Entrada& e) override
    {
        cajas << Caja { e.titulo, e.texto, vbOKCancel };
        return tecleo;
    }
    // The boxes that were not questions.
    QList<Caja> avisos() const
    {
        QList<Caja> r;
        for (const Caja& c : cajas)
            if ((c.estilo & 7) == vbOKOnly)
                r << c;
        return r;
    }
    QStringList textos() const
    {
        QStringList r;
        for (const Caja& c : cajas)
            r << "[" + c.titulo + "] " + c.texto.simplified();
        return r;
    }
    void limpia()
    {
        cajas.clear();
        siA.clear();
        tecleo.clear();
    }
};

// The record the search dialog offers first, as a user picks it: the request and the row.
struct Elegida {
    PeticionBusca peticion;
    qint64 recno = 0;
};

qint64 primeraFila(const PeticionBusca& p)
{
    const Base& b = p.conexion;
    QString sql = QStringLiteral("SELECT RECNO FROM ") + b.tabla(p.tabla);
    if (!p.condicion.isEmpty())
        sql += QStringLiteral(" WHERE ") + p.condicion;
    sql += QStringLiteral(" ORDER BY ") + p.campoOrden;
    auto q = Consulta(b, sql, p.valores);
    return q && q->next() ? q->value(0).toLongLong() : 0;
}

QString dondeFila(const Elegida& f)
{
    return QStringLiteral(" FROM ") + f.peticion.conexion.tabla(f.peticion.tabla) + QStringLiteral(" WHERE RECNO = ?");
}

QSqlRecord leeFila(const Elegida& f)
{
    auto q = Consulta(f.peticion.conexion, QStringLiteral("SELECT *") + dondeFila(f), { f.recno });
    return q && q->next() ? q->record() : QSqlRecord();
}

QString huella(const Elegida& f)
{
    const Base& b = f.peticion.conexion;
    return HuellaFilas(b, QStringLiteral("SELECT * FROM ") + b.tabla(f.peticion.tabla) + QStringLiteral(" ORDER BY RECNO"))
        .value_or(QStringLiteral("?"));
}

// Another workstation at work on the row.
bool borraFila(const Elegida& f)
{
    return Ejecuta(f.peticion.conexion, QStringLiteral("DELETE") + dondeFila(f), { f.recno });
}

bool insertaFila(const Base& b, const QString& tabla, const QSqlRecord& r)
{
    QStringList campos;
    QVariantList valores;
    for (int i = 0; i < r.count(); ++i) {
        campos << r.fieldName(i);
        valores << r.value(i);
    }
    return Ejecuta(b,
        QStringLiteral("INSERT INTO ") + b.tabla(tabla) + QStringLiteral(" (") + campos.join(QStringLiteral(", "))
            + QStringLiteral(") VALUES (") + QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", "))
            + QStringLiteral(")"),
        valores);
}

// The column a box shows, by the box's name.
QString campoDeCaja(const QWidget* caja, const QSqlRecord& r)
{
    for (int i = 0; i < r.count(); ++i)
        if (CajaDeCampo(caja->window(), r.fieldName(i)) == caja)
            return r.fieldName(i);
    return {};
}

// One thing the user does: a click on a button or an option, on a grid's cell, or in a
// box; then the keys typed ("\r" is Enter).
struct Accion {
    QString control;
    QString teclas;
    int fila = -1;
    int col = -1;
    bool doble = false;
    // The row, when not `fila`: the first whose cell in column 0 to `col` holds this.
    QString enFila = {};
};

// What a window needs of its user beyond the walk: the value box changed and its column
// (the first box named after a column, when not given), boxes also typed before Undo,
// boxes filled when empty or zero before a save, the questions of a save answered Yes and the
// text typed where a save asks one.
struct Receta {
    // Why the walk stops after its first `fases` steps (Undo, then the saves refused for a
    // record changed, deleted and added); empty for all four. No step: not walked.
    QString sinAlta;
    int fases = 4;
    QString caja;
    QString campo;
    QStringList tambien;
    QList<std::pair<QString, QString>> rellena;
    QStringList siA;
    QString tecleo;
    // A window whose code boxes search other tables: the record is the first row of its
    // table (in the accounting base when dalvex) that `donde` takes, its key fields typed.
    QString tabla;
    bool dalvex = false;
    bool kum = false;
    QStringList claves;
    QString donde;
    // The record opens by Enter in the last code box, Modify staying off; back in code
    // entry the boxes keep what they show until Enter there looks the record up again.
    bool sinModifica = false;
    // After the changed record's box the edit goes on with the record as now stored.
    bool sigueEditando = false;
    // A window with its own layout: its code boxes and the control that holds its values.
    QString codigos = QStringLiteral("^txtCodRgtro_?\\d+$");
    QString datos = QStringLiteral("frameDatos1");
    // The page of a tabbed window where the value is changed.
    int pagina = 0;
    // A window without such code boxes: what opens its record and what changes a value,
    // the rows it shows being those of `tabla`. Undo is walked, and a Save after it; or,
    // for a window whose Undo closes it, the rows left as stored.
    QList<Accion> abre;
    QList<Accion> cambia;
    bool cierraAlDeshacer = false;
    // Then another workstation's change of the shown rows (program SQL, "%1" the table),
    // and the text of the box that refuses the Save.
    QString otro;
    QString rechazo;
    // And its deletion of the row changed, and the text of the box then.
    QString borra = {};
    QString anulado = {};
    // Its Save and Undo, where they are not the window's own; and the recipe walked next
    // on the same window.
    QString graba = QStringLiteral("cmdGraba");
    QString deshaz = QStringLiteral("cmdUndo");
    QString luego = {};
    // What the walk needs stored before it opens the window.
    std::function<bool()> prepara = {};
};

const QString kClaveContadores = QStringLiteral("Contador.Ya");
// The remedy a deleted record's box names.
const QString kPulseNuevo = QStringLiteral("de alta otra vez, pulse Nuevo");

// Another property like the stored one, where that one is duplicated.
bool otraFinca()
{
    const Base& kum = Estado().DaoBaseKum;
    auto finca = Consulta(kum, "SELECT * FROM " + kum.tabla("Finca"));
    if (!finca || !finca->next())
        return false;
    QSqlRecord otra = finca->record();
    otra.remove(otra.indexOf("RECNO"));
    otra.setValue("CdFin", "013");
    return insertaFila(kum, "Finca", otra);
}

Receta recetaDe(const QString& clase)
{
    static const QHash<QString, Receta> r {
        { "frmEmpresasAdo", { .caja = "txtAbrev0", .campo = "EM_TxAbr1", .tambien = { "txtPasw0", "txtPasw1" } } },
        { "frmPaisesAdo", { .rellena = { { "txtPaisHP", "ES" } } } },
        { "frmContarAdo", { .sinAlta = "its New asks for the counter's options, which the record's values do not name", .fases = 3,
            .siA = { "¿Desea Modificar el Contador?" }, .tecleo = kClaveContadores } },
        { "frmTipVtoAdo", { .caja = "txtTxTv", .campo = "TxTipVto", .rellena = { { "cmbClaseVtos", {} } } } },
        { "frmTituloAdo", { .caja = "txtTxTit", .campo = "TxTi" } },
        { "frmCuentaAdo", { .siA = { "¿CORRECTO?", "NOMBRES DIFERENTES" } } },
        { "frmDatNifAdo", { .sinAlta = "retyping its values enters the notes box, which opens the notes window", .fases = 3, .caja = "txtTxNif", .campo = "DN_TxNif" } },
        { "frmAutoPas", { .sinAlta = "it has no New; a deleted permission's save empties it", .fases = 2, .caja = "txtNivel", .campo = "AUT_Nivel" } },
        { "frmAsienAdo", { .sinAlta = "its refused save keeps the template open and names its own remedy", .fases = 1 } },
        { "frmMunicipiosAdo", { .sinAlta = "its New is an option of the code frame, not a button", .fases = 2, .tabla = "Municipios", .claves = { "CdPais", "CdProvi", "CdMuni" }, .donde = "CdPais = 'ES'", .sinModifica = true } },
        { "frmCambioAdo", { .caja = "txtNdDiv_0", .campo = "CAM_ndIni", .tabla = "Cambio", .claves = { "CAM_DivIni", "CAM_DivFin" }, .donde = "CAM_DivIni = 'EURO'" } },
        { "frmFinca", { .caja = "txtNumero0", .campo = "Sufijo", .rellena = { { "txtNumero1", "1" }, { "txtPeriLiq", "T" }, { "txtNumero2", "100" }, { "txtFechas9", "01012026" } }, .tabla = "Finca", .kum = true, .claves = { "CdFin" }, .donde = "CdFin <> ''", .codigos = "^txtCdFin$", .datos = "sstDatos", .pagina = 1 } },
        { "frmPropi", { .caja = "txtTele1", .campo = "TelefoPropi", .rellena = { { "txtLocal1", "PISO 1" } }, .tabla = "Propi", .kum = true, .claves = { "CdFin", "CdPro" }, .donde = "CdPro <> ''", .sigueEditando = true, .codigos = "^txtCd(Fin|Pro)$", .datos = "sstDatos" } },
        { "frmConcpto", { .siA = { "Permiso para Grabar" }, .tabla = "Concpto", .kum = true, .abre = { { "txtCdFin", "012\r" } }, .cambia = { { "Flex1", "Q", -1, 7, false, "SF" } },
            .otro = "UPDATE %1 SET TxCoKUM = 'OTRO PUESTO' WHERE CdFin = '012'", .rechazo = "Otro puesto",
            .borra = "DELETE FROM %1 WHERE CdFin = '012'", .anulado = "HA DESAPARECIDO" } },
        { "frmCoefPorCol", { .siA = { "Permiso para Grabar" }, .tabla = "TxDeCol", .kum = true, .abre = { { "txtCdFin", "012\r" } }, .cambia = { { "txtDtsCol1", "Q" } },
            .otro = "UPDATE %1 SET TxDeCol = 'OTRO PUESTO' WHERE CdFin = '012'", .rechazo = "Otro puesto" } },
        { "frmTextoClavesAdo", { .tabla = "TextoClaves", .dalvex = true, .abre = { { "txtTxClave_0", {} } }, .cambia = { { "txtTxClave_0", "Q" } },
            .otro = "UPDATE %1 SET TxClv00 = 'OTRO PUESTO'", .rechazo = "Otro puesto" } },
        { "frmOperatiAdo", { .tabla = "Operati", .dalvex = true, .abre = { { "opbActPas1", {} }, { "opbTerBan1", {} }, { "cmdMod", {} } }, .cambia = { { "opbCdCoD0", {} } },
            .otro = "UPDATE %1 SET OperCdCo = 'NN' WHERE ActPas = 'A' AND TerBan = 'T'", .rechazo = "Otro puesto",
            .borra = "DELETE FROM %1 WHERE ActPas = 'A' AND TerBan = 'T'", .anulado = "anulado" } },
        { "frmDuplicaFinca", { .siA = { "DIFERENTES", "misma Sección" }, .tabla = "Finca", .kum = true,
            .abre = { { "txtCdFin0", "012" }, { "txtCdFin1", "013" }, { "cmdVerFlex", {} } }, .prepara = otraFinca } },
        { "frmAutoUsu", { .tabla = "Usuarios", .abre = { { "Flex1", {}, 1, 5 }, { "cmdMod", {} } }, .cambia = { { "txtTxUsu", "Q" } },
            .graba = "cmdGrabaUsu", .deshaz = "cmdUndoUsu", .luego = "frmAutoUsu/permisos" } },
        { "frmAutoUsu/permisos", { .tabla = "Autoriza", .abre = { { "Flex1", {}, 1, 5 } }, .cambia = { { "Flex1", {}, 1, 5, true } }, .cierraAlDeshacer = true } },
        { "frmApundterAdo", { .sinAlta = "it writes new entries only: its Undo leaves typing, no stored record", .fases = 0 } },
        { "frmRldMayorAdo", { .sinAlta = "the keys the walk types leave its related-ledger line incomplete, which its save refuses first", .fases = 1, .tabla = "RldMayor", .dalvex = true, .claves = { "MyorBase" }, .donde = "MyorBase <> ''" } },
    };
    return r.value(clase);
}

// The window's controls by their names.
struct Controles {
    QDialog* w = nullptr;
    QList<QLineEdit*> codigos;
    QWidget* datos = nullptr;
    QPushButton *nuevo = nullptr, *modifica = nullptr, *graba = nullptr, *anula = nullptr, *deshaz = nullptr,
                *salir = nullptr;

    Controles(QDialog* v, const Receta& receta)
        : w(v)
    {
        const QRegularExpression codigo(receta.codigos);
        for (QLineEdit* c : w->findChildren<QLineEdit*>(codigo))
            codigos << c;
        std::sort(codigos.begin(), codigos.end(), [](const QLineEdit* a, const QLineEdit* b) {
            return a->objectName().size() != b->objectName().size() ? a->objectName().size() < b->objectName().size()
                                                                    : a->objectName() < b->objectName();
        });
        auto* m = qobject_cast<MantenimientoFichero*>(w);
        datos = m ? m->frameDatos1 : !receta.abre.isEmpty() ? w : w->findChild<QWidget*>(receta.datos);
        nuevo = boton("cmdNew");
        modifica = boton("cmdMod");
        graba = boton(qPrintable(receta.graba));
        anula = boton("cmdAnula");
        deshaz = boton(qPrintable(receta.deshaz));
        salir = boton("cmdSalir");
    }
    QPushButton* boton(const char* n) const { return w->findChild<QPushButton*>(QLatin1String(n)); }
    bool completa() const { return !codigos.isEmpty() && datos && nuevo && modifica && graba && deshaz && salir; }

    // New, Modify, Save, Delete, Undo, Exit: 1 shown and enabled.
    QString estado() const
    {
        QString r;
        for (const QPushButton* b : { nuevo, modifica, graba, anula, deshaz, salir })
            r += b && b->isVisibleTo(w) && b->isEnabled() ? '1' : '0';
        return r;
    }
    // What the value boxes in sight show.
    QStringList valores() const
    {
        QStringList r;
        for (const QWidget* c : datos->findChildren<QWidget*>()) {
            if (c->visibleRegion().isEmpty())
                continue;
            if (auto* t = qobject_cast<const QLineEdit*>(c))
                r << c->objectName() + '=' + t->text();
            else if (auto* k = qobject_cast<const QCheckBox*>(c))
                r << c->objectName() + '=' + QString::number(k->checkState());
            else if (auto* o = qobject_cast<const QRadioButton*>(c))
                r << c->objectName() + '=' + QString::number(o->isChecked());
            else if (auto* l = qobject_cast<const QComboBox*>(c))
                r << c->objectName() + '=' + l->currentText();
            else if (auto* g = qobject_cast<const QTableWidget*>(c))
                for (int f = 0; f < g->rowCount(); ++f)
                    for (int k = 0; k < g->columnCount(); ++k)
                        if (const QTableWidgetItem* i = g->item(f, k); i && !i->text().isEmpty())
                            r << QStringLiteral("%1[%2,%3]=%4").arg(c->objectName()).arg(f).arg(k).arg(i->text());
        }
        return r;
    }
    // Value boxes the user can type in, in the order of the tab chain.
    QList<QLineEdit*> editables() const
    {
        QList<QLineEdit*> r;
        QWidget* c = w;
        for (int n = 0; n < 500; ++n) {
            c = c->nextInFocusChain();
            if (c == w)
                break;
            auto* t = qobject_cast<QLineEdit*>(c);
            if (t && datos->isAncestorOf(t) && t->isVisible() && t->isEnabled() && !t->isReadOnly() && !r.contains(t)
                && t->echoMode() == QLineEdit::Normal)
                r << t;
        }
        return r;
    }
};

// The window back in front after a box, as the user clicks on it.
bool vuelve(QDialog* w)
{
    QCoreApplication::processEvents();
    if (!w->isVisible())
        return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Walks one window; each fault is added to fallos with the window's class.
class Paseo
{
public:
    Paseo(QDialog* w, Usuario& guion, QStringList& fallos, const QString& receta = {})
        : m_clase(QString::fromLatin1(w->metaObject()->className()).remove(QStringLiteral("velmor::")))
        , m_receta(recetaDe(receta.isEmpty() ? m_clase : receta))
        , c(w, m_receta)
        , m_guion(guion)
        , m_fallos(fallos)
    {
    }

    void anda();

private:
    QString m_clase;
    Receta m_receta;

public:
    Controles c;
    Elegida elegida;

private:
    bool falla(const QString& que)
    {
        m_fallos << m_clase + ": " + que;
        return false;
    }
    bool comprueba(bool bien, const QString& que) { return bien || falla(que); }
    bool eligeRegistro();
    bool tecleaRegistro();
    void tablaDeReceta();
    bool enCodigo() const;
    bool abreValores();
    QLineEdit* cambiaUnValor(bool conCampo);
    void tecleaEn(QLineEdit* t, const QString& texto);
    void graba();
    bool grabaConCaja(const QString& titulo);
    bool enEleccion(const QString& cuando, const QString& estado);
    void hastaUltimoCodigo();
    bool deshazSi();
    bool cambiadoPorOtro();
    bool anuladoPorOtro();
    bool tecleaAlta();
    bool altaOtraVez();
    bool altaPorOtro();
    bool haz(const QList<Accion>& acciones);
    bool preguntaDeshaz();
    void andaLibre();
    bool cambiadoLibre();
    bool anuladoLibre();
    bool cierraSinCambios();

    Usuario& m_guion;
    QStringList& m_fallos;
    // As the record was chosen: the state, the values shown and the stored row.
    QString m_estado;
    QStringList m_valores;
    QSqlRecord m_fila;
    QString m_campo;
    // What the values showed as editing began, and the changed box before the change.
    QStringList m_alEditar;
    QString m_previo;
};

bool Paseo::enCodigo() const
{
    QWidget* f = QApplication::focusWidget();
    return f && c.codigos.contains(qobject_cast<QLineEdit*>(f));
}

// F4 in each code box and the first row of each search, or the recipe's record typed;
// then a click in the first code box, where Undo and a refused save come back.
bool Paseo::eligeRegistro()
{
    if (!comprueba(QTest::qWaitFor([&] { return enCodigo(); }), "no code box has the focus at the start"))
        return false;
    if (!m_receta.tabla.isEmpty()) {
        if (!tecleaRegistro())
            return false;
    } else {
        const Buscador antes = PonBuscador([this](const PeticionBusca& p) {
            elegida.peticion = p;
            elegida.recno = primeraFila(p);
            return elegida.recno;
        });
        for (QLineEdit* codigo : c.codigos) {
            QTest::mouseClick(codigo, Qt::LeftButton);
            QTest::keyClick(codigo, Qt::Key_F4);
        }
        PonBuscador(antes);
        if (!comprueba(elegida.recno > 0, "no record to choose"))
            return false;
    }
    if (!m_receta.sinModifica && !QTest::qWaitFor([&] { return c.modifica->isEnabled(); }, 2000))
        return falla("the record chosen does not offer Modify");
    QTest::mouseClick(c.codigos.first(), Qt::LeftButton);
    m_estado = c.estado();
    m_valores = c.valores();
    m_fila = leeFila(elegida);
    return true;
}

// The recipe's table, in its base.
void Paseo::tablaDeReceta()
{
    elegida.peticion.conexion = m_receta.dalvex ? Estado().ConexionDalVex
        : m_receta.kum                          ? Estado().DaoBaseKum
                                                : Estado().ConexionVelmor;
    elegida.peticion.tabla = m_receta.tabla;
}

// The recipe's record, its codes typed box by box with Enter between them.
bool Paseo::tecleaRegistro()
{
    tablaDeReceta();
    const Base& b = elegida.peticion.conexion;
    auto q = Consulta(b,
        "SELECT RECNO, " + m_receta.claves.join(", ") + " FROM " + b.tabla(m_receta.tabla) + " WHERE " + m_receta.donde
            + " ORDER BY RECNO");
    if (!comprueba(q && q->next(), "no record to type"))
        return false;
    elegida.recno = q->value(0).toLongLong();
    for (qsizetype i = 0; i < c.codigos.size(); ++i) {
        tecleaEn(c.codigos[i], q->value(int(i) + 1).toString());
        if (i + 1 < c.codigos.size())
            QTest::keyClick(c.codigos[i], Qt::Key_Return);
    }
    return true;
}

// Modify, or Enter from code box to code box, as the user opens the record: the values
// are open once their frame is enabled and Modify is off.
bool Paseo::abreValores()
{
    const auto abiertos = [&] { return c.datos->isEnabled() && !c.modifica->isEnabled(); };
    for (int i = 0; i <= c.codigos.size() && !abiertos(); ++i) {
        QWidget* f = QApplication::focusWidget();
        if (c.modifica->isEnabled())
            QTest::mouseClick(c.modifica, Qt::LeftButton);
        else if (f && c.codigos.contains(qobject_cast<QLineEdit*>(f)))
            QTest::keyClick(f, Qt::Key_Return);
        else
            break;
    }
    return comprueba(QTest::qWaitFor(abiertos, 1000), "Enter does not open the values");
}

void Paseo::tecleaEn(QLineEdit* t, const QString& texto)
{
    QTest::mouseClick(t, Qt::LeftButton);
    t->selectAll();
    QTest::keyClicks(t, texto);
}

// A key typed over a value box until Save is on (a box shown from a column when asked);
// the box, or none.
QLineEdit* Paseo::cambiaUnValor(bool conCampo)
{
    if (!abreValores())
        return nullptr;
    if (auto* t = qobject_cast<QTabWidget*>(c.datos); t && m_receta.pagina > 0)
        QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(m_receta.pagina).center());
    m_alEditar = c.valores();
    for (QLineEdit* t : c.editables()) {
        if (!m_receta.caja.isEmpty() && !t->objectName().startsWith(m_receta.caja))
            continue;
        const QString campo = m_receta.campo.isEmpty() ? campoDeCaja(t, m_fila) : m_receta.campo;
        if (conCampo && campo.isEmpty())
            continue;
        for (const char* tecla : { "Z", "7", "3" }) {
            const QString antes = t->text();
            tecleaEn(t, QLatin1String(tecla));
            if (t->text() != antes && c.graba->isEnabled()) {
                m_campo = campo;
                m_previo = antes;
                return t;
            }
        }
    }
    falla(conCampo ? "no value box shown from a column takes a key and enables Save"
                   : "no value box takes a key and enables Save");
    return nullptr;
}

// The page of a tabbed window that holds the box, clicked on its tab.
void muestraPagina(QWidget* caja)
{
    for (QWidget* p = caja; p && !p->isWindow(); p = p->parentWidget())
        if (auto* t = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            t && t->indexOf(p) >= 0 && t->currentWidget() != p)
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(t->indexOf(p)).center());
}

// Save, with the boxes the save requires filled first.
void Paseo::graba()
{
    for (const auto& [caja, texto] : m_receta.rellena) {
        if (auto* t = c.w->findChild<QLineEdit*>(caja); t && !t->text().contains(QRegularExpression("[^0,. /_]"))) {
            muestraPagina(t);
            tecleaEn(t, texto);
        }
        if (auto* l = c.w->findChild<QComboBox*>(caja); l && l->currentIndex() < 0) {
            l->setFocus();
            QTest::keyClick(l, Qt::Key_Down);
        }
    }
    m_guion.limpia();
    m_guion.siA = m_receta.siA;
    m_guion.tecleo = m_receta.tecleo;
    {
        CajaQueActiva cajas(m_guion);
        QTest::mouseClick(c.graba, Qt::LeftButton);
    }
    vuelve(c.w);
}

// Save, refused with one box whose title or text names it.
bool Paseo::grabaConCaja(const QString& titulo)
{
    graba();
    const QList<Caja> avisos = m_guion.avisos();
    if (avisos.size() != 1
        || !(avisos.first().titulo + avisos.first().texto).contains(titulo, Qt::CaseInsensitive))
        return falla("Save showed " + m_guion.textos().join(" / ") + " where a box \"" + titulo + "\" was expected");
    return c.w->isVisible();
}

// Back in code entry, the focus in a code box and the buttons in that state.
bool Paseo::enEleccion(const QString& cuando, const QString& estado)
{
    (void)QTest::qWaitFor([&] { return enCodigo() && c.estado() == estado; }, 1000);
    bool bien = comprueba(enCodigo(), cuando + " the focus is not in a code box");
    bien &= comprueba(c.estado() == estado, cuando + " the buttons are " + c.estado() + ", not " + estado);
    // In the last code box the pages are closed, the first one shown.
    if (auto* t = qobject_cast<QTabWidget*>(c.datos); t && QApplication::focusWidget() == c.codigos.last())
        bien &= comprueba(!t->isEnabled() && t->currentIndex() == 0,
            cuando + " the pages are open or not on the first one in code entry");
    return bien;
}

// Enter from the first code box to the last, whose look-up shows the record.
void Paseo::hastaUltimoCodigo()
{
    for (qsizetype i = 0; i + (m_receta.sinModifica ? 0 : 1) < c.codigos.size(); ++i)
        if (QWidget* f = QApplication::focusWidget(); f == c.codigos.value(i))
            QTest::keyClick(f, Qt::Key_Return);
}

bool Paseo::deshazSi()
{
    const QString antes = huella(elegida);
    QLineEdit* t = cambiaUnValor(false);
    if (!t)
        return false;
    const QString tecleado = t->text();
    for (const QString& otra : m_receta.tambien)
        if (auto* u = c.w->findChild<QLineEdit*>(otra))
            tecleaEn(u, QStringLiteral("ZZ"));
    if (!preguntaDeshaz())
        return false;
    bool bien = enEleccion("after Undo", m_estado);
    hastaUltimoCodigo();
    // Each box in sight as the record was chosen or as its editing began.
    QStringList otros;
    for (const QString& v : c.valores())
        if (!m_valores.contains(v) && !m_alEditar.contains(v))
            otros << v;
    bien &= comprueba(otros.isEmpty(), "after Undo the window shows " + otros.join(' ') + " (typed " + tecleado + ")");
    // A Save now writes nothing.
    if (c.graba->isEnabled())
        graba();
    bien &= comprueba(huella(elegida) == antes, "a Save after Undo wrote the undone change");
    return bien;
}

// Undo, its question answered Yes in a box that takes the activation; false when the
// window closed.
bool Paseo::preguntaDeshaz()
{
    m_guion.limpia();
    m_guion.siA = { QStringLiteral("perder"), QStringLiteral("Perder"), QStringLiteral("Pierde") };
    {
        CajaQueActiva cajas(m_guion);
        QTest::mouseClick(c.deshaz, Qt::LeftButton);
        comprueba(cajas.activadas() == 1, "the Undo question took no activation");
    }
    comprueba(m_guion.textos().size() == 1
            && m_guion.textos().first().contains(QRegularExpression("perder|pierde", QRegularExpression::CaseInsensitiveOption)),
        "Undo asked " + m_guion.textos().join(" / "));
    return vuelve(c.w) || falla("closed after Undo");
}

// The recipe's clicks and keys, each on a control in sight that takes it.
bool Paseo::haz(const QList<Accion>& acciones)
{
    m_guion.limpia();
    m_guion.siA = m_receta.siA;
    if (!QTest::qWaitForWindowActive(c.w))
        return falla("the window does not take the activation");
    for (const Accion& a : acciones) {
        QWidget* x = c.w->findChild<QWidget*>(a.control);
        if (!x || !QTest::qWaitFor([&] { return x->isVisible() && x->isEnabled(); }, 1000))
            return falla(a.control + " is not in sight or not enabled");
        if (auto* g = qobject_cast<QTableWidget*>(x); g && a.col >= 0) {
            int fila = a.fila;
            for (int f = 0; fila < 0 && f < g->rowCount(); ++f)
                for (int k = 0; k < a.col; ++k)
                    if (g->item(f, k) && g->item(f, k)->text() == a.enFila)
                        fila = f;
            QTableWidgetItem* i = g->item(fila, a.col);
            if (!i)
                return falla(QStringLiteral("%1 has no cell %2,%3").arg(a.control).arg(a.fila).arg(a.col));
            g->scrollToItem(i);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(i).center());
            if (a.doble)
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(i).center());
        } else if (auto* t = qobject_cast<QLineEdit*>(x)) {
            QTest::mouseClick(t, Qt::LeftButton);
            (void)QTest::qWaitFor([t] { return t->hasFocus(); }, 1000);
            t->selectAll();
        } else if (qobject_cast<QRadioButton*>(x) || qobject_cast<QCheckBox*>(x)) {
            // On its mark: a wide option takes no click beyond its text.
            QTest::mouseClick(x, Qt::LeftButton, {}, QPoint(std::min(8, x->width() / 2), x->height() / 2));
        } else {
            QTest::mouseClick(x, Qt::LeftButton);
        }
        for (const QChar k : a.teclas) {
            (void)QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 1000);
            QWidget* f = QApplication::focusWidget();
            if (!f)
                return falla("no control has the focus to type " + a.teclas);
            if (k == u'\r')
                QTest::keyClick(f, Qt::Key_Return);
            else
                QTest::keyClicks(f, QString(k));
        }
    }
    return true;
}

// Opened, a value changed, Undo answered Yes: the buttons of the window as it started,
// the record opened again as it was shown, and a Save then writes nothing.
void Paseo::andaLibre()
{
    tablaDeReceta();
    if (m_receta.prepara && !m_receta.prepara()) {
        falla("what the walk needs could not be stored");
        return;
    }
    const QString antes = huella(elegida);
    m_estado = c.estado();
    if (!haz(m_receta.abre))
        return;
    if (m_receta.cambia.isEmpty()
        && !comprueba(c.deshaz->isEnabled(), "what it found leaves Undo off: " + m_guion.textos().join(" / ")))
        return;
    const QStringList abierto = c.valores();
    // A window that only shows what it found asks before Undo with nothing changed.
    if (!m_receta.cambia.isEmpty()
        && (!haz(m_receta.cambia)
            || !comprueba(c.graba->isEnabled() && c.valores() != abierto, "the change typed does not enable Save")))
        return;
    if (m_receta.cierraAlDeshacer) {
        m_guion.limpia();
        m_guion.siA = { QStringLiteral("Perder") };
        {
            CajaQueActiva cajas(m_guion);
            QTest::mouseClick(c.deshaz, Qt::LeftButton);
        }
        comprueba(QTest::qWaitFor([&] { return !c.w->isVisible(); }, 1000),
            "Undo answered Yes does not close the window: " + m_guion.textos().join(" / "));
        comprueba(huella(elegida) == antes, "Undo wrote the undone change");
        return;
    }
    if (!preguntaDeshaz())
        return;
    comprueba(QTest::qWaitFor([&] { return c.estado() == m_estado; }, 1000),
        "after Undo the buttons are " + c.estado() + ", not " + m_estado);
    if (!haz(m_receta.abre))
        return;
    QStringList otros;
    for (const QString& v : c.valores())
        if (!abierto.contains(v))
            otros << v;
    comprueba(otros.isEmpty(), "after Undo the record opened again shows " + otros.join(' '));
    // A run window's Save is its run, not a change.
    if (c.graba->isEnabled() && !m_receta.cambia.isEmpty())
        graba();
    if (comprueba(huella(elegida) == antes, "a Save after Undo wrote the undone change") && !m_receta.otro.isEmpty()
        && cambiadoLibre() && !m_receta.borra.isEmpty())
        anuladoLibre();
}

// Back from the record opened unchanged, which Undo leaves without a question.
bool Paseo::cierraSinCambios()
{
    m_guion.limpia();
    if (c.deshaz->isEnabled()) {
        CajaQueActiva cajas(m_guion);
        QTest::mouseClick(c.deshaz, Qt::LeftButton);
    }
    return vuelve(c.w)
        && comprueba(m_guion.cajas.isEmpty(), "Undo of an unchanged record asked " + m_guion.textos().join(" / "));
}

// The change typed and the row deleted meanwhile: the Save is refused with one box and
// the row is not written again.
bool Paseo::anuladoLibre()
{
    // Opened as the other workstation left it, so that the change typed is one.
    const Base& b = elegida.peticion.conexion;
    if (!cierraSinCambios() || !Ejecuta(b, m_receta.otro.arg(b.tabla(m_receta.tabla))) || !haz(m_receta.abre)
        || !haz(m_receta.cambia))
        return false;
    if (!Ejecuta(b, m_receta.borra.arg(b.tabla(m_receta.tabla))))
        return falla("the other workstation's deletion failed");
    const QString suyo = huella(elegida);
    if (!grabaConCaja(m_receta.anulado))
        return false;
    bool bien = comprueba(huella(elegida) == suyo, "the row deleted meanwhile was written again");
    // Where the box names New, New and the change again: stored anew.
    if (!m_guion.avisos().first().texto.contains(kPulseNuevo))
        return bien;
    if (!c.nuevo || !QTest::qWaitFor([&] { return c.nuevo->isEnabled(); }, 1000))
        return falla("after the deleted row's box New is not offered");
    QTest::mouseClick(c.nuevo, Qt::LeftButton);
    if (!haz(m_receta.cambia))
        return false;
    graba();
    return comprueba(huella(elegida) != suyo && m_guion.avisos().isEmpty(),
               "New and Save after the deleted row's box did not store it: " + m_guion.textos().join(" / "))
        && bien;
}

// The change typed, another workstation's change meanwhile, and the Save refused with
// one box; then the window shows what is stored (opened again, after Undo where it is
// still editing), and the change typed again is saved.
bool Paseo::cambiadoLibre()
{
    if (!cierraSinCambios() || !haz(m_receta.abre))
        return false;
    const QStringList abierto = c.valores();
    if (!haz(m_receta.cambia))
        return false;
    const QStringList tecleado = c.valores();
    const Base& b = elegida.peticion.conexion;
    if (!Ejecuta(b, m_receta.otro.arg(b.tabla(m_receta.tabla))))
        return falla("the other workstation's change failed");
    const QString suyo = huella(elegida);
    if (!grabaConCaja(m_receta.rechazo))
        return false;
    bool bien = comprueba(huella(elegida) == suyo, "the refused Save wrote");
    if (c.deshaz->isEnabled() && c.graba->isEnabled() && !preguntaDeshaz())
        return false;
    if (!haz(m_receta.abre))
        return false;
    const QStringList ahora = c.valores();
    bien &= comprueba(ahora != abierto && ahora != tecleado,
        "after the refused Save the window does not show the other workstation's change");
    if (!haz(m_receta.cambia))
        return false;
    graba();
    return comprueba(huella(elegida) != suyo && m_guion.avisos().isEmpty(),
               "the change typed again after the refused Save is not saved: " + m_guion.textos().join(" / "))
        && bien;
}

bool Paseo::cambiadoPorOtro()
{
    QLineEdit* t = cambiaUnValor(true);
    if (!t)
        return false;
    const QString tecleado = t->text();
    const QString previoOriginal = m_previo;
    const QVariant guardado = m_fila.value(m_campo);
    QVariant otro;
    if (guardado.typeId() == QMetaType::QString || guardado.isNull())
        otro = guardado.toString() == QLatin1String("Q") ? QStringLiteral("W") : QStringLiteral("Q");
    else
        otro = guardado.toLongLong() + 1;
    const Base& b = elegida.peticion.conexion;
    if (!Ejecuta(b,
            QStringLiteral("UPDATE ") + b.tabla(elegida.peticion.tabla) + QStringLiteral(" SET ") + m_campo
                + QStringLiteral(" = ? WHERE RECNO = ?"),
            { otro, elegida.recno }))
        return falla("the other workstation's change of " + m_campo + " failed");
    if (!grabaConCaja(QStringLiteral("Cambiado")))
        return false;
    if (m_receta.sigueEditando) {
        bool bien = comprueba(c.datos->isEnabled() && c.deshaz->isEnabled(),
            "after the changed record's box the edit does not go on: the buttons are " + c.estado());
        bien &= comprueba(t->text() == otro.toString(),
            "after the changed record's box the window shows " + t->text() + ", not the stored " + otro.toString());
        tecleaEn(t, tecleado);
        graba();
        return comprueba(leeFila(elegida).value(m_campo) == tecleado,
                   "the change typed again after the changed record's box is not saved: "
                       + m_guion.textos().join(" / "))
            && bien;
    }
    bool bien = enEleccion("after the changed record's box", m_estado);
    hastaUltimoCodigo();
    bien &= comprueba(t->text() != tecleado,
        "after the changed record's box the window still shows the typed " + tecleado);
    if (!bien)
        return false;
    // Editing again shows the other workstation's value; the change typed again is saved.
    QLineEdit* u = cambiaUnValor(true);
    if (!u)
        return false;
    bien &= comprueba(u == t && m_previo != tecleado && m_previo != previoOriginal,
        "after the changed record's box editing shows " + m_previo + ", not the value the other workstation stored");
    graba();
    return comprueba(leeFila(elegida).value(m_campo) != otro,
               "the change typed again after the changed record's box is not saved: "
                   + m_guion.textos().join(" / "))
        && bien;
}

bool Paseo::anuladoPorOtro()
{
    if (!cambiaUnValor(false))
        return false;
    m_fila = leeFila(elegida);
    if (!borraFila(elegida))
        return falla("the other workstation's deletion failed");
    if (!grabaConCaja(QStringLiteral("Anulad")))
        return false;
    // Code entry on a code no record has: New and Exit, once the last code box has run
    // its look-up.
    bool bien = comprueba(QTest::qWaitFor([&] { return enCodigo(); }, 1000),
        "after the deleted record's box the focus is not in a code box");
    hastaUltimoCodigo();
    bien &= enEleccion("after the deleted record's box", QStringLiteral("100001"));
    bien &= comprueba(leeFila(elegida).isEmpty(), "the deleted record was written again");
    bien &= comprueba(m_guion.avisos().first().texto.contains(kPulseNuevo),
        "the deleted record's box names no remedy: " + m_guion.textos().join(" / "));
    return bien;
}

// New with the record's code in the boxes, and the values it had typed again.
bool Paseo::tecleaAlta()
{
    if (!c.nuevo->isEnabled())
        return falla("New is not offered for the deleted record's code");
    QTest::mouseClick(c.nuevo, Qt::LeftButton);
    for (QLineEdit* t : c.editables())
        for (const QString& v : m_valores)
            if (v.startsWith(t->objectName() + '=') && v.size() > t->objectName().size() + 1)
                tecleaEn(t, v.mid(t->objectName().size() + 1));
    for (QAbstractButton* b : c.datos->findChildren<QAbstractButton*>()) {
        const QString antes = b->objectName() + '=';
        auto* k = qobject_cast<QCheckBox*>(b);
        for (const QString& v : m_valores) {
            if (!v.startsWith(antes) || !b->isEnabled() || !b->isVisible())
                continue;
            const QString quiere = v.mid(antes.size());
            if (!k && quiere == "1" && !b->isChecked())
                QTest::mouseClick(b, Qt::LeftButton);
            // A box of three states goes round them.
            for (int n = 0; k && n < 3 && QString::number(k->checkState()) != quiere; ++n)
                QTest::mouseClick(b, Qt::LeftButton);
        }
    }
    return c.graba->isEnabled() || falla("the values typed after New do not enable Save");
}

// The remedy the deleted record's box names: New, its values, Save; stored again, with
// the buttons of a chosen record.
bool Paseo::altaOtraVez()
{
    if (!tecleaAlta())
        return false;
    graba();
    const Base& b = elegida.peticion.conexion;
    const qint64 nueva = ValorUnico(b, "SELECT MAX(RECNO) FROM " + b.tabla(elegida.peticion.tabla)).toLongLong();
    if (!comprueba(m_guion.avisos().isEmpty() && nueva > elegida.recno,
            "New and Save after the deleted record's box did not store it: " + m_guion.textos().join(" / ")))
        return false;
    bool bien = enEleccion("after the record stored again", m_estado);
    // The other workstation deletes it once more, for the next step.
    elegida.recno = nueva;
    bien &= comprueba(borraFila(elegida), "the other workstation's second deletion failed");
    // Its last code typed again looks it up and offers New.
    tecleaEn(c.codigos.last(), c.codigos.last()->text());
    return comprueba(QTest::qWaitFor([&] { return c.nuevo->isEnabled(); }, 1000),
               "the code of the record stored again and deleted does not offer New")
        && bien;
}

// With the record gone and its code in the boxes: New, the values it had typed again, and
// the other workstation adds it first.
bool Paseo::altaPorOtro()
{
    if (!tecleaAlta())
        return false;
    if (!insertaFila(elegida.peticion.conexion, elegida.peticion.tabla, m_fila))
        return falla("the other workstation's addition failed");
    if (!grabaConCaja(QStringLiteral("dado de alta")))
        return false;
    return enEleccion("after the added record's box", m_estado);
}

void Paseo::anda()
{
    if (!m_receta.sinAlta.isEmpty())
        qInfo().noquote() << m_clase << "walked to step" << m_receta.fases << "only:" << m_receta.sinAlta;
    if (!m_receta.abre.isEmpty()) {
        andaLibre();
        // The next recipe starts where this one did.
        if (!m_receta.luego.isEmpty())
            cierraSinCambios();
        return;
    }
    if (!eligeRegistro() || !deshazSi() || m_receta.fases < 2)
        return;
    if (!eligeRegistro() || !cambiadoPorOtro() || m_receta.fases < 3)
        return;
    if (!eligeRegistro() || !anuladoPorOtro() || m_receta.fases < 4)
        return;
    if (altaOtraVez())
        altaPorOtro();
}

// Every enabled item of the menu that opens a window.
struct Recorrido {
    QStringList andadas;
};

} // namespace

void TstDeshazVentanas::cleanup() { LimpiaPrograma(); }

void TstDeshazVentanas::ventanasDelMenu_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("empresa");
    for (const auto& [nombre, motor] : { std::pair { "sqlite", Motor::SQLite }, { "postgres", Motor::PostgreSQL } })
        for (const char* empresa : { "PRUEBA", "SYSTEM" })
            QTest::newRow(qPrintable(QString::fromLatin1(nombre) + ' ' + QLatin1String(empresa)))
                << int(motor) << QString::fromLatin1(empresa);
}

void TstDeshazVentanas::ventanasDelMenu()
{
    VELMOR_MOTOR();
    QFETCH(QString, empresa);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(s.disponible());
    const FinPrograma fin;
    // The first start's notes and chart conversion, as a new user goes through them.
    std::unique_ptr<AAA_PrincipalAdo> w = ArrancaParaElMenu(e, s, motor, empresa);
    QVERIFY(w && w->isVisible());
    // A company of the directory to keep, and the key that lets a counter be changed.
    const bool system = empresa == QLatin1String("SYSTEM");
    if (system) {
        QVERIFY(AltaNif("ES", "12345678Z", "ACME SL", "46", "46001"));
        QVERIFY(GrabaEmpresa(
            { "ACME", "ES", "12345678Z", "ACME", "ADMON", PaswSinCambio(), PaswSinCambio() }, std::nullopt)
                    .grabada);
    }
    QVERIFY(PonClaveInstalacion(kClaveAnulaEmpresa, kClaveContadores));
    // A property with one owner, kept through their windows.
    if (!system) {
        QVERIFY(AltaFichasContaPrueba({ { "001", "COMUNIDAD 012" } }, {}));
        const Base& v = Estado().ConexionVelmor;
        QVERIFY(Ejecuta(v,
            "INSERT INTO " + v.tabla("DatNif")
                + " (DN_CdPais, DN_Nif, CdDir, DN_TxNif) VALUES ('ES', 'H12345678', '000', 'COMUNIDAD 012')"));
        QVERIFY(AltaComunidadPrueba("012", "21000418450200051332", { "ANA PEREZ" }, { "100" }, { "SF" }, { "50" }));
        // A tax id the account window accepts, the province the owner's save requires and
        // the settlement's start the property's save requires.
        const Base& d = Estado().ConexionDalVex;
        QVERIFY(Ejecuta(d, "UPDATE " + d.tabla("Cuenta") + " SET Nif = 'H12345674' WHERE Nif = 'H12345678'"));
        QVERIFY(Ejecuta(v, "UPDATE " + v.tabla("DatNif") + " SET DN_Nif = 'H12345674' WHERE DN_Nif = 'H12345678'"));
        const Base& kum = Estado().DaoBaseKum;
        QVERIFY(Ejecuta(kum,
            "UPDATE " + kum.tabla("Propi")
                + " SET CdProviPropi = '46', ProviPropi = 'VALENCIA', CdMuniPropi = '46001', MuniPropi = 'VALÈNCIA'"));
        QVERIFY(Ejecuta(kum, "UPDATE " + kum.tabla("Finca") + " SET FeIniLiq = ?", { QDate(2026, 1, 1) }));
    }
    // Directory rows with the province, town and address their save requires.
    const Base& velmor = Estado().ConexionVelmor;
    QVERIFY(Ejecuta(velmor,
        "UPDATE " + velmor.tabla("DatNif") + " SET DN_CdProvi = '46', DN_TxProvi = 'VALENCIA' WHERE COALESCE(DN_TxProvi, '') = ''"));
    QVERIFY(Ejecuta(velmor,
        "UPDATE " + velmor.tabla("DatNif")
            + " SET DN_TxMuni = 'VALENCIA', DN_Direc = 'CL MAYOR 1' WHERE COALESCE(DN_TxMuni, '') = '' OR COALESCE(DN_Direc, '') = ''"));
    if (system) {
        const Base& v = Estado().ConexionVelmor;
        QVERIFY(Ejecuta(v,
            "INSERT INTO " + v.tabla("Autoriza") + " (AUT_Aplica, AUT_QuePgm, AUT_KeyUsu, AUT_KeyEmp, AUT_Nivel) VALUES (?, ?, ?, ?, ?)",
            { Estado().CodigoAplicacion().toUpper(), "EMPRESAS", "ANA", "ACME", "1" }));
        // A user beside the chief, whose permissions are a column of their own.
        QVERIFY(GrabaUsuario(true, "ANA", "ANA PEREZ", std::nullopt) != ResultadoUsuario::Fallo);
    }
    // The key asked in the responder's masked prompt.
    const FnPideClaveInstalacion ventanaClave = PonPideClaveInstalacion({});
    Usuario usuario;
    PonResponder(&usuario);

    // The items of the submenu that only the chief user of the company SYSTEM has are
    // walked in that company, the others in a working company.
    QStringList fallos;
    QStringList andadas;
    QStringList otras; // with an Undo button, not walked
    PaseoProcesos procesos(*w, fallos);
    int nivelSystem = -1;
    for (const ElementoMenu& el : MenuPrincipal()) {
        if (nivelSystem >= 0 && el.nivel <= nivelSystem)
            nivelSystem = -1;
        if (el.clase == ClaseElemento::Submenu && el.titulo.contains(QStringLiteral("«SYSTEM»")))
            nivelSystem = el.nivel;
        if (el.clase != ClaseElemento::Orden || el.oculto || !EsPrograma(el) || el.ventana.isEmpty()
            || system != (nivelSystem >= 0))
            continue;
        QAction* a = w->accion(el.nombreCompleto());
        if (!a || !a->isEnabled() || el.ventana == QLatin1String("frmCamEmpreAdo"))
            continue;
        const bool proceso = PaseoProcesos::esSuya(el.ventana);
        if (proceso)
            procesos.prepara(el.ventana);
        usuario.limpia();
        AbreDesdeMenu(a, [&](QDialog* d) {
            Paseo p(d, usuario, fallos);
            const Receta receta = recetaDe(el.ventana);
            if (proceso) {
                andadas << el.ventana;
                procesos.anda(el.ventana, d);
            } else if (p.c.deshaz && receta.fases == 0) {
                otras << el.ventana + " (" + receta.sinAlta + ")";
            } else if (p.c.completa() || (p.c.deshaz && !receta.abre.isEmpty())) {
                (void)QTest::qWaitForWindowActive(d);
                andadas << el.ventana;
                p.anda();
                for (QString k = receta.luego; !k.isEmpty() && d->isVisible(); k = recetaDe(k).luego)
                    Paseo(d, usuario, fallos, k).anda();
            } else if (p.c.deshaz) {
                otras << el.ventana;
                // One with code boxes of its own needs its row in the recipes.
                if (!d->findChildren<QLineEdit*>(QRegularExpression("^txtC(d|od)")).isEmpty())
                    fallos << el.ventana + ": its code boxes and Undo have no recipe";
            }
        });
    }
    qInfo() << "walked:" << andadas;
    qInfo() << "Undo, not walked:" << otras;
    PonResponder(&e.cajas());
    PonPideClaveInstalacion(ventanaClave);
    for (const QString& f : fallos)
        qWarning().noquote() << f;
    QVERIFY2(fallos.isEmpty(), qPrintable(QString::number(fallos.size()) + " faults"));
}

QTEST_MAIN(TstDeshazVentanas)
#include "tst_deshazventanas.moc"
