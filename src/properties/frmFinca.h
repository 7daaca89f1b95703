#pragma once
// Maintenance of the properties of the working company: one row of Finca at a time,
// with its ledger account's data shown for reading and its settlement data, services
// and notes edited on five pages.

#include "properties/FunFinca.h"
#include "properties/FunValidaFinca.h"
#include "shell/Enlaces.h"

#include <QDialog>
#include <functional>

class QCloseEvent;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace velmor
{

class frmFinca : public QDialog
{
    Q_OBJECT
public:
    explicit frmFinca(QWidget* parent = nullptr);

    // The search dialog (F4); answers the chosen Recno, 0 for none.
    std::function<qint64(const PeticionBusca&)> buscador = LanzaBuscaRecno;
    // The account window, opened modally on an account code.
    std::function<void(const QString& cdCt)> abreCuenta;

    QGroupBox* frameCodigo = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QTabWidget* sstDatos = nullptr;

    QGroupBox* frameCuenta = nullptr;
    QLineEdit* txtCdSe = nullptr;
    QLabel* lblTxSe = nullptr;
    QLineEdit* txtCdCt = nullptr;
    QLabel* lblTxCt = nullptr;
    QLineEdit* txtBanco = nullptr;
    QLineEdit* txtDirAge = nullptr;
    QLineEdit* txtPobBco = nullptr;
    QLineEdit* txtCCC[4] = {};
    QPushButton* cmdMntoCuentas = nullptr;
    QGroupBox* frameFiscal = nullptr;
    QLineEdit* txtNif[4] = {};
    QLineEdit* txtTxNif = nullptr;
    QLineEdit* txtSeudonimo = nullptr;
    QLineEdit* txtDirec = nullptr;
    QLineEdit* txtCdProvi = nullptr;
    QLineEdit* txtTxProvi = nullptr;
    QLineEdit* txtCdMuni = nullptr;
    QLineEdit* txtTxMuni = nullptr;
    QLabel* lblTxPais = nullptr;

    QGroupBox* Frames[6] = {};
    QLineEdit* txtNumero[4] = {};
    QLineEdit* txtPeriLiq = nullptr;
    QLineEdit* txtFechas[12] = {}; // 1 to 11
    QLineEdit* txtFaseLiq = nullptr;
    QLabel* lblFaseLiq = nullptr;
    QLineEdit* txtProvFon = nullptr;
    QLineEdit* txtResLegal = nullptr;
    QGroupBox* frameDtsEco = nullptr;
    QLineEdit* txtTxCol[9] = {}; // 1 to 8
    QLineEdit* txtToCol[9] = {};
    QLabel* lblNdColsAnte = nullptr;
    QLineEdit* txtServi[9] = {};
    QLineEdit* txtPresi[9] = {};
    QPlainTextEdit* txtObserva = nullptr;

    QPushButton* cmdNew = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdMnuMntos = nullptr;

    // What a search serves: "CdFin", "CdSec" or nothing.
    QString busqueda() const { return m_busca; }

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Layout (frmFincaPantalla.cpp).
    void construye();
    void construyeCuenta(QWidget* pagina);
    void construyeEconomicos(QWidget* pagina);
    void construyeServicios(QWidget* pagina);
    QHBoxLayout* construyeBotones();
    void conecta();
    void dimensiona();

    // Record and modes.
    void muestra(const PantallaFinca& p);
    PantallaFinca pantalla() const;
    // The box that shows a field of Finca, and how a refusal names it: its caption, or
    // the title of the tab it fills.
    QWidget* cajaDeCampo(const QString& campo) const;
    QString rotuloCampo(const QString& campo) const;
    CuentaEnPantalla cuentaEnPantalla() const;
    void CargaDatosCuenta(const CuentaFinca& c);
    void LimpiaDatosCuenta();
    void HabilitaEdicion();
    void MarcaModificado();
    void vuelveACodigo();

    // Look-ups run on each change.
    void cambioCodigo();
    void cambioCuenta();
    void cambioSeccion();
    void cambioNif(int n);
    void cambioFecha(int n);
    void cambioPagina(int pagina);

    // Box events (frmFincaCajas.cpp).
    void entraCodigo();
    void entra(QWidget* caja);
    void sale(QWidget* caja);
    bool tecla(QWidget* caja, QKeyEvent* k);
    bool teclaFecha(int n, QKeyEvent* k);
    bool teclaTexto(QLineEdit* caja, QKeyEvent* k, int tope);
    void enter(QWidget* caja);
    void escape(QWidget* caja);
    void seleccionaYRecuerda(QLineEdit* caja);
    void formateaNumero(int n, bool entrando);
    void pistaPeriodo();
    void abreFase();

    // Commands (frmFincaComandos.cpp).
    void nuevo();
    void modifica();
    void graba();
    void anula();
    void deshaz();
    // Whether unsaved input may be dropped: asked only when there is some.
    bool pierdeCambios();
    void busca();
    void mantenimientoCuentas();

    void ponTexto(QLineEdit* caja, const QString& texto);

    bool m_primeraActivacion = true;
    QString m_busca;
    bool m_enCambioFecha = false;
    // The loaded property's cycle, given back to the save.
    std::optional<CicloFinca> m_ciclo;
};

} // namespace velmor
