#pragma once
// Sub-accounts of the accounting base (table Cuenta): the code typed level by level
// under its ledger title, whose flags open the tabs of tax data, bank data, notes and
// amortisation; the analysis keys; the save with the title's automatic code and the
// deletion of an account without movements or sums.
// Sources: frmCuentaAdo.cpp (construction, code entry, the record shown, labels),
// ...Campos.cpp (the steps of each box, the tabs, the search), ...Graba.cpp (the check,
// the save and the deletion).

#include "ledger/FunCuentaConta.h"
#include "ledger/PropuestaCuenta.h"
#include "shell/MantenimientoFichero.h"

#include <functional>
#include <optional>

class QComboBox;
class QPlainTextEdit;
class QTabWidget;

namespace velmor
{

class frmDatNifAdo;

class frmCuentaAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmCuentaAdo(QWidget* parent = nullptr);

    QTabWidget* sstDatos = nullptr;
    QLabel* lblTxTi = nullptr;
    QLabel* lblActPas = nullptr;
    QLabel* lblTerBan = nullptr;
    // Tab 0
    QLineEdit* txtTxCt = nullptr;
    QLineEdit* txtSiNoMovtosProh = nullptr;
    QLabel* lblSiNoMovtosProh = nullptr;
    QLineEdit* txtCtaSgte = nullptr;
    QLabel* lblTxCtaSgte = nullptr;
    QLabel* lblTxNif = nullptr;
    // Tab 1: txtNif[1] country, [2] tax id, [3] address code
    QLineEdit* txtNif[4] = {};
    QLabel* lblTxPais = nullptr;
    QLabel* lblTxCt = nullptr;
    QPushButton* cmdDatNif = nullptr;
    QLineEdit* txtTxNif = nullptr;
    QLineEdit* txtDirec = nullptr;
    QLineEdit* txtCdMuni = nullptr;
    QLineEdit* txtTxMuni = nullptr;
    QLineEdit* txtCdProvi = nullptr;
    QLineEdit* txtTxProvi = nullptr;
    // Tab 2
    QLineEdit* txtBanco = nullptr;
    QLineEdit* txtDirAge = nullptr;
    QLineEdit* txtPobBco = nullptr;
    QLineEdit* txtCCC[4] = {};
    // Tab 3
    QLineEdit* txtClv[20] = {};
    QLabel* lblTxClave[20] = {};
    // Tab 4
    QPlainTextEdit* txtNotasBanco = nullptr;
    // Tab 5
    QLineEdit* txtFondoAmor = nullptr;
    QLabel* lblFondoAmor = nullptr;
    QLineEdit* txtGastoAmor = nullptr;
    QLabel* lblGastoAmor = nullptr;
    QLineEdit* txtCdSeAmor = nullptr;
    QLabel* lblTxCdSeAmor = nullptr;
    QLineEdit* txtTpc1DeAmort = nullptr;
    QComboBox* cmbTipoDeAmort = nullptr;
    QLabel* lblTipoDeAmort = nullptr;

    // A new account of this code starts with these data (the owner window proposes them).
    std::optional<PropuestaCuenta> propuesta;

    // The tax-id window on the account's three codes; shown modally unless replaced.
    // Test seam: tests replace it to answer the window without showing it.
    std::function<void(frmDatNifAdo&)> muestraDatNif;

    QString cadenaCCC() const { return CCCCompleto; }
    PantallaCuenta pantalla() const;
    void Rellena_lblTxClave();
    bool Ctrl_Clvs_Agru();

protected:
    FichaTabla ficha() const override;
    QList<Dependencia> dependencias() const override;
    QVariantList valoresAGrabar() const override { return {}; }
    void muestraValores(const std::optional<QVariantList>&) override { }
    void buscaCodigo(int i) override;
    void entraCodigo(int i) override;
    void enterEnCodigo(int i) override;
    bool antesDeEditar(bool nuevo) override;
    void alEditar(bool nuevo) override;
    bool protegido() const override { return m_protegida; }
    bool DatosCorrectos() override { return ControlaDatosCuenta(); }
    QWidget* focoUndo() const override;
    QString tecla(QWidget* caja, const QString& texto) override;
    bool teclaPrevia(QWidget* caja, QKeyEvent* k) override;
    void cambioValor(QWidget* caja) override;
    void enterEnValor(QWidget* caja) override;
    void entraValor(QWidget* caja) override;
    QString objetivoDeValor(QWidget* caja) const override;
    void busca(const QString& objetivo) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tituloDeCodigo(const TituloCuenta& t);
    void MuestraDatosCuenta(bool nueva);
    // The name, tax id and CCC the caller proposes for the new account.
    bool ControlaDatosCuenta();
    bool fiscalCorrecto();
    bool amortizacionCorrecta();
    bool cuentaAmortizacion(QLineEdit* caja, bool fondo);
    void cmdGraba_Cuenta();
    void cmdAnula_Cuenta();
    void cmdDatNif_Click();
    void cambioPestana(int i);
    void cambioNif(int n);
    void muestraDirectorio();
    void refrescaEtiquetas();
    void refrescaCuenta(QLineEdit* caja, QLabel* etiqueta, const QString& vacia);
    void refrescaSeccion();
    void ponPestana(int i);
    void pestanaSiguiente(int desde);
    void enterClave(int n);
    bool espana() const;
    int indiceCCC(QWidget* w) const;
    int indiceClave(QWidget* w) const;
    int indiceNif(QWidget* w) const;
    bool hayClaveHabilitada() const;
    void rellenaCajaCCC();
    void saleTipo();

    QString CCCCompleto = QString(40, QLatin1Char(' '));
    std::optional<TituloCuenta> m_titulo;
    // The account as read when its edit began: what its save compares with.
    std::optional<PantallaCuenta> m_cargada;
    bool m_protegida = false;
    bool m_hayTxPorTi = false;
    int m_tipoAlEntrar = -1;
    QString m_notasAlEntrar;
};

} // namespace velmor
