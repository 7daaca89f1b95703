// The maintenance windows whose record hangs on another one: a province on its
// country, an exchange rate on its currencies, a town on its province, a tax-id row on
// its identification, a ledger relation on its titles, a template on its counter, a
// sub-account on its amortisation accounts. Another workstation deletes that record as
// the save goes for the semaphore: the save is refused in the words of the window's own
// check, with nothing written; the record made again, the same save goes through.
#include "PruebaCuenta.h"
#include "accounting/ConstantesDalVex.h"
#include "core/Estado.h"
#include "ledger/frmAsienAdo.h"
#include "ledger/frmCuentaAdo.h"
#include "ledger/frmRldMayorAdo.h"
#include "masters/frmCambioAdo.h"
#include "masters/frmDatNifAdo.h"
#include "masters/frmMunicipiosAdo.h"
#include "masters/frmProvinciasAdo.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace velmor;
using namespace velmor::prueba;

namespace
{

// Plays one scenario for a table of windows and two database engines. The data slot crosses the
// names with the engines, and caso() turns a name into callbacks and expected strings. The test
// slot then runs them in a fixed order: prepare, type, arm the other workstation's deletion, Save,
// compare the refusal, put the record back, Save again. The callbacks and baseDe() reach the bases
// through the shared Estado(), so the session must be open before any of them runs. The same
// program also serves as the child workstation when started with --hijo.
Base baseDe(const QString& nombre) { return nombre == "velmor" ? Estado().ConexionVelmor : Estado().ConexionDalVex; }

// Selecting after the focus makes the typed text replace the stored one; plain keyClicks would
// insert into it, and "EMPRESA A" would not become "EMPRESA A NUEVA" alone.
void escribe(QLineEdit* c, const QString& texto)
{
    c->setFocus(Qt::OtherFocusReason);
    c->selectAll();
    QTest::keyClicks(c, texto);
}

// The codes typed box by box, Enter after each: the last begins the values.
void tecleaCodigos(MantenimientoFichero& w, const QStringList& codigos)
{
    // The boxes count from 1 and the list from 0: { "zz", "01" } goes to boxes 1 and 2.
    for (int i = 0; i < codigos.size(); ++i) {
        QTest::keyClicks(w.txtCodRgtro(i + 1), codigos[i]);
        QTest::keyClick(w.txtCodRgtro(i + 1), Qt::Key_Return);
    }
}

// Binds one value per field, so both lists must have the same length and order: { "ZZ", "PAIS ZZ"
// } gives "VALUES (?, ?)". A null QVariant stores NULL. The result tells the caller whether to go
// on.
bool inserta(const QString& base, const QString& tabla, const QString& campos, const QVariantList& valores)
{
    const Base b = baseDe(base);
    return Ejecuta(b,
        "INSERT INTO " + b.tabla(tabla) + " (" + campos + ") VALUES (" + QStringList(valores.size(), "?").join(", ")
            + ")",
        valores);
}

// A box as the window's own check shows it: title, text between its line breaks, icon.
Caja caja(const QString& titulo, int antes, const QString& texto, int despues, int estilo)
{
    // The test compares the text exactly, so a wrong count of breaks on either side fails as a
    // wrong word would.
    return { titulo, SaltosDeLinea(antes) + texto + SaltosDeLinea(despues), estilo };
}

// A window of the table: what the record needs besides the test's bases, the window
// typed up to its Save, the other's deletion, the refusal, the record made again, and
// what the save stores.
struct Caso {
    // Runs before the window is created; false stops the test there.
    std::function<bool()> prepara;
    // Returns a new window that the caller must own. The lambdas keep the derived type while
    // typing, because the value boxes belong to it.
    std::function<MantenimientoFichero*()> teclea;
    // Written base:table:condition. Its first part also chooses the base where the saved row is
    // read, so the deleted record and the saved one must lie in the same base.
    QString otro;
    // Title and text are kept apart because they can differ: in the sub-account case the accent of
    // "Amortización" is in the text but not in the title.
    Caja rechazo;
    // Must restore the record under the key that otro deletes, or the second Save would be refused
    // too.
    std::function<bool()> remedio;
    QString tabla;
    // Separated by '|', in the same order as the values of grabado.
    QString campos;
    // Must select a single row after the save, since the result is compared with a list of one
    // string.
    QString condicion;
    QString grabado;
};

// The map is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its lambdas run later, against the session of the current row.
const Caso& caso(const QString& nombre)
{
    static const std::map<QString, Caso> casos {
        { "province on its country",
            { [] { return inserta("velmor", "Paises", "CdPais, TxPais", { "ZZ", "PAIS ZZ" }); },
                [] {
                    auto* w = new frmProvinciasAdo;
                    Activa(*w);
                    // Typed in lower case and expected as ZZ in the stored row, so the change to
                    // capitals is checked too.
                    tecleaCodigos(*w, { "zz", "01" });
                    QTest::keyClicks(w->txtTxProvi, "PROVINCIA ZZ");
                    return w;
                },
                "velmor:Paises:CdPais = 'ZZ'",
                caja("Código de Pais INEXISTENTE", 6, "Código de Pais INEXISTENTE", 5, vbExclamation),
                [] { return inserta("velmor", "Paises", "CdPais, TxPais", { "ZZ", "PAIS ZZ" }); }, "Provincias",
                "CdPais|CdProvi|TxProvi", "CdPais = 'ZZ'", "ZZ|01|PROVINCIA ZZ" } },
        { "exchange rate on its currency",
            { [] { return true; },
                [] {
                    auto* w = new frmCambioAdo;
                    Activa(*w);
                    // Both currencies must already be in the test's bases. MA alone is deleted,
                    // which is why the box speaks of the final currency.
                    tecleaCodigos(*w, { "fb", "ma" });
                    QTest::keyClicks(w->txtNdDiv[0], "1");
                    QTest::keyClick(w->txtNdDiv[0], Qt::Key_Return);
                    // No Enter follows, so Save is pressed straight from this box. The typed 2 is
                    // expected back as 2.0000.
                    QTest::keyClicks(w->txtNdDiv[1], "2");
                    return w;
                },
                "velmor:Divisas:DIV_CdDiv = 'MA'",
                caja("EL CODIGO FINAL NO EXISTE", 4, "La Divisa Final NO EXISTE", 4, vbExclamation),
                [] { return inserta("velmor", "Divisas", "DIV_CdDiv, DIV_TxDiv, DIV_Deci", { "MA", "DIRHAM", 2 }); },
                "Cambio", "CAM_DivIni|CAM_DivFin|CAM_ndFin", "CAM_DivIni = 'FB' AND CAM_DivFin = 'MA'", "FB|MA|2.0000" } },
        { "town on its province",
            { [] { return true; },
                [] {
                    auto* w = new frmMunicipiosAdo;
                    Activa(*w);
                    // The province has a two-part key, so the deletion names both ES and 46; the
                    // country stays.
                    tecleaCodigos(*w, { "es", "46", "99990" });
                    QTest::keyClicks(w->txtTxMuni, "PUEBLO NUEVO");
                    return w;
                },
                "velmor:Provincias:CdPais = 'ES' AND CdProvi = '46'",
                caja("Código de Provincia INEXISTENTE", 6, "Código de Provincia INEXISTENTE", 5, vbInformation),
                [] { return inserta("velmor", "Provincias", "CdPais, CdProvi, TxProvi", { "ES", "46", "VALENCIA" }); },
                "Municipios", "CdPais|CdProvi|CdMuni|TxMuni", "CdMuni = '99990'", "ES|46|99990|PUEBLO NUEVO" } },
        { "tax-id row on its identification",
            { [] {
                 const Base b = Estado().ConexionVelmor;
                 // The identification is set by a separate UPDATE: the row must carry CL for the
                 // deletion of CL to matter to its save.
                 return AltaNif("ES", "12345678Z", "EMPRESA A", {}, {}, "VALENCIA", "VALENCIA")
                     && Ejecuta(b, "UPDATE " + b.tabla("DatNif") + " SET Identif = 'CL' WHERE DN_Nif = '12345678Z'");
             },
                [] {
                    auto* w = new frmDatNifAdo;
                    Activa(*w);
                    // Typing starts at the second box and the third takes just Enter, so
                    // tecleaCodigos, which starts at the first, does not serve here.
                    QTest::keyClicks(w->txtCodRgtro(2), "12345678Z");
                    QTest::keyClick(w->txtCodRgtro(2), Qt::Key_Return);
                    QTest::keyClick(w->txtCodRgtro(3), Qt::Key_Return);
                    escribe(w->txtTxNif, "EMPRESA A NUEVA");
                    return w;
                },
                "velmor:Identif:Identif = 'CL'",
                caja("ERROR: No existe la Identificación Indicada", 6, "ERROR: No existe la Identificación Indicada", 5,
                    vbInformation),
                [] { return inserta("velmor", "Identif", "Identif, TxIdentif", { "CL", "CLIENTE" }); }, "DatNif",
                "DN_Nif|Identif|DN_TxNif", "DN_Nif = '12345678Z'", "12345678Z|CL|EMPRESA A NUEVA" } },
        { "ledger relation on its related title",
            { [] { return titulo("4380", { { "LgSubC", 0 } }) && titulo("4381", { { "LgSubC", 0 } }); },
                [] {
                    auto* w = new frmRldMayorAdo;
                    Activa(*w);
                    tecleaCodigos(*w, { "4380" });
                    // Index 0 of the array is "posicion 1" in the refusal. The base title 4380
                    // stays, so the related one is what the check misses.
                    QTest::keyClicks(w->txtCdTiRela[0], "4381");
                    return w;
                },
                "dalvex:Titulo:CdTi = '4381'",
                caja("El Mayor Relacionado en posicion 1, no existe", 6, "El Mayor Relacionado en posicion 1, no existe", 5,
                    vbInformation),
                [] { return titulo("4381", { { "LgSubC", 0 } }); }, "RldMayor", "MyorBase|MyorRela",
                "MyorBase = '4380'", "4380|4381" } },
        { "template on its counter",
            { [] {
                 // A reference: the assignments change the shared constants, and are made before
                 // the window exists.
                 ConstantesDalVex& k = Constantes();
                 k.LongCdAs = 2;
                 k.TiposMovto = { "NORMAL", "IVA_IRPF" };
                 const QVariant n;
                 // The chain stops at the first failure. It stores the counter, the account, the
                 // template's row with Cola 0 and a line with Cola 1. The case's condition asks
                 // for Cola = 0, or the line would come back as a second row.
                 return inserta("dalvex", "ContarDalVex", "CdCnt, TxCnt", { "ZQ", "GASTOS" })
                     && AltaCuentaFinca("600000000001", "COMPRAS")
                     && inserta("dalvex", "Asien", "CdAs, Cola, TxAs, CdCnt, QueImpto, Pts, DoH, Tpc1, Tpc2",
                         { "ZZ", 0, "GASTO", "ZQ", "NORMAL", n, n, n, n })
                     && inserta("dalvex", "Asien", "CdAs, Cola, TipoMvto, NdLinIgu, CdCt, Pts, DoH, Tpc1, Tpc2",
                         { "ZZ", 1, "M", 0, "600000000001", 10, "D", 0, 0 });
             },
                [] {
                    auto* w = new frmAsienAdo;
                    Activa(*w);
                    tecleaCodigos(*w, { "zz" });
                    escribe(w->txtTxAs, "GASTO NUEVO");
                    return w;
                },
                "dalvex:ContarDalVex:CdCnt = 'ZQ'",
                caja("Contador Inexistente", 4, "Contador Inexistente", 3, vbInformation),
                [] { return inserta("dalvex", "ContarDalVex", "CdCnt, TxCnt", { "ZQ", "GASTOS" }); }, "Asien",
                "CdAs|Cola|TxAs", "CdAs = 'ZZ' AND Cola = 0", "ZZ|0|GASTO NUEVO" } },
        { "sub-account on its amortisation expense account",
            { [] {
                 // The fund and the expense account both exist at first; with just the expense one
                 // deleted, the box has to name that one. The asset account has its own INSERT
                 // because it carries the codes of the other two.
                 return AltaCuentaFinca("281000000009", "FONDO") && AltaCuentaFinca("681000000001", "GASTO")
                     && inserta("dalvex", "Cuenta",
                         "CdCt, TxCt, SiNoMovtosProh, CtaFondoAmor, CtaGastoAmor, Tpc1DeAmort, TipoDeAmort",
                         { "281000000001", "MAQUINA", "N", "281000000009", "681000000001", 5, "LN" });
             },
                [] {
                    auto* w = new frmCuentaAdo;
                    Activa(*w);
                    tecleaCodigos(*w, { "281000000001" });
                    escribe(w->txtTxCt, "MAQUINA NUEVA");
                    return w;
                },
                "dalvex:Cuenta:CdCt = '681000000001'",
                caja("Cuenta Gasto Amortizacion Inexistente", 4, "Cuenta Gasto Amortización Inexistente", 4,
                    vbExclamation),
                [] { return AltaCuentaFinca("681000000001", "GASTO"); }, "Cuenta", "CdCt|TxCt",
                "CdCt = '281000000001'", "281000000001|MAQUINA NUEVA" } },
    };
    // A name missing from the map throws std::out_of_range, so the names in the data slot must
    // match these keys letter by letter.
    return casos.at(nombre);
}

} // namespace

// Qt Test pairs the slots by name: the one ending in _data supplies the rows, and the other runs
// once per row.
class TstFichasDependientes : public QObject
{
    Q_OBJECT
private slots:
    void registroAnuladoAlGrabar_data();
    void registroAnuladoAlGrabar();
};

void TstFichasDependientes::registroAnuladoAlGrabar_data()
{
    QTest::addColumn<int>("motorPrueba");
    QTest::addColumn<QString>("caso");
    // The system company opens no accounting base: its saves take no mark.
    QTest::addColumn<bool>("sinContabilidad");
    // Seven cases and one system-company row for two engines make 16 rows. The engine is cast
    // because its column is declared as int.
    for (const auto& [n, m] : { std::pair { "sqlite", Motor::SQLite }, std::pair { "postgres", Motor::PostgreSQL } }) {
        for (const char* c : { "province on its country", "exchange rate on its currency", "town on its province",
                 "tax-id row on its identification", "ledger relation on its related title", "template on its counter",
                 "sub-account on its amortisation expense account" })
            QTest::addRow("%s, %s", n, c) << int(m) << QString(c) << false;
        // The province case fits here because its records are all in the velmor base; one in
        // dalvex would have no base to read.
        QTest::addRow("%s, system company, province on its country", n)
            << int(m) << QString("province on its country") << true;
    }
}

// The record typed and saved while the other workstation deletes what it hangs on:
// refused in the box of the window's own check (title, line breaks, icon), nothing written, the window still on the values; the
// record made again, the same Save stores it.
void TstFichasDependientes::registroAnuladoAlGrabar()
{
    VELMOR_MOTOR();
    QFETCH(QString, caso);
    QFETCH(bool, sinContabilidad);
    // The fetched string hides the function of the same name, hence the leading colons.
    const Caso& c = ::caso(caso);
    EntornoPrueba e;
    SesionPrueba s(e, motor);
    QVERIFY(prepara(e, s));
    QVERIFY(c.prepara());
    // Comes after the preparation, which may still need the accounting base, and before the window
    // is created.
    if (sinContabilidad)
        Estado().ConexionDalVex = Base();
    const Base b = baseDe(c.otro.section(':', 0, 0));
    const QStringList campos = c.campos.split('|');
    // For a new record this is the state before the insert; for a stored one it is the old row,
    // such as "281000000001|MAQUINA".
    const QStringList antes = Filas(b, c.tabla, campos, c.condicion);
    e.cajas().aceptaAvisos();
    // Declared after the session, so the window is destroyed before it, also when a check leaves
    // the method early.
    const std::unique_ptr<MantenimientoFichero> w(c.teclea());
    // Clicking a disabled button does nothing, so this is settled before the click.
    QVERIFY(w->cmdGraba->isEnabled());
    // No box during the typing, so the one counted later comes from the save.
    QCOMPARE(e.cajas().textos(), QStringList());
    {
        // Must be in place before the click, since the deletion happens during the save. The block
        // ends its life before the second Save.
        const auto otro = OtroAlTomar(e, s, c.otro);
        w->cmdGraba->click();
        // Checked first: without the deletion, the comparisons that follow would prove nothing. On
        // failure it prints the boxes shown.
        QVERIFY2(otro->hecho(), qPrintable(e.cajas().textos().join("\n")));
    }
    // A failed comparison leaves the method, so constFirst() below has an element to return.
    QCOMPARE(e.cajas().cajas().size(), 1);
    const Caja& rechazo = e.cajas().cajas().constFirst();
    QCOMPARE(rechazo.titulo, c.rechazo.titulo);
    QCOMPARE(rechazo.texto, c.rechazo.texto);
    QCOMPARE(rechazo.estilo, c.rechazo.estilo);
    QCOMPARE(Filas(b, c.tabla, campos, c.condicion), antes);
    QVERIFY(w->cmdGraba->isEnabled());
    QVERIFY(w->frameDatos1->isEnabled());

    // As the box says: the record made again, the same Save.
    e.cajas().limpia();
    QVERIFY(c.remedio());
    e.cajas().aceptaAvisos();
    // Nothing is typed again, so this also proves that the refused save kept the values in the
    // window.
    w->cmdGraba->click();
    QCOMPARE(e.cajas().textos(), QStringList());
    // Compares the whole list: a missing row or a second one fails as well as a wrong value.
    QCOMPARE(Filas(b, c.tabla, campos, c.condicion), QStringList { c.grabado });
    // After a stored record the window is back at its codes, unlike after the refusal.
    QVERIFY(w->frameCodigo->isEnabled());
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    // The child leaves before the test object is made, so Qt Test never parses its arguments.
    // value() gives an empty string when there is no argument, and a normal run passes on.
    if (a.value(1) == "--hijo")
        return BorraEnPuestoHijo(a.value(2), a.mid(3));
    TstFichasDependientes t;
    // The count of failed tests becomes the exit code, zero when none failed.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_fichasdependientes.moc"
