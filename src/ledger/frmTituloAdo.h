#pragma once
// Ledger titles of the chart (table Titulo): the code with its parents, the text and
// kind of each level, and for a ledger (level 4) its sub-account extras, the flags of
// its sub-accounts' data sheets, the prohibited keys and the posting rules.

#include "accounting/FunTitulos.h"
#include "shell/MantenimientoFichero.h"

#include <QCheckBox>

class QButtonGroup;
class QMenu;
class QTabWidget;

namespace velmor
{

// A flag box with a grey state that only the program sets: a click checks or clears.
class CasillaTres : public QCheckBox
{
    Q_OBJECT
public:
    CasillaTres(const QString& texto, QWidget* parent);
    void ponMarca(Casilla3 m);
    Casilla3 marca() const;

protected:
    void nextCheckState() override;
};

class frmTituloAdo : public MantenimientoFichero
{
    Q_OBJECT
public:
    explicit frmTituloAdo(QWidget* parent = nullptr);
    ~frmTituloAdo() override;

    QLabel* lblTxTi = nullptr;
    QLabel* lblTipoCuenta = nullptr;
    QTabWidget* sstDatos = nullptr;
    QGroupBox* frameTitulos = nullptr;
    QGroupBox* frameExtras = nullptr;
    QGroupBox* frameFichasOpci = nullptr;
    // Items 1 to 4 (item 0 unused).
    QLineEdit* txtTxTit[5] = {};
    QLineEdit* txtActPas[5] = {};
    QLineEdit* txtTerBan[5] = {};
    QLineEdit* txtLgSubCta = nullptr;
    QLineEdit* txtUltSubCta = nullptr;
    QLabel* lblTxCt = nullptr;
    CasillaTres* cheDaAltas = nullptr;
    CasillaTres* cheCodAuto = nullptr;
    CasillaTres* cheNif = nullptr;
    CasillaTres* cheDtsBco = nullptr;
    CasillaTres* cheAnexBco = nullptr;
    CasillaTres* cheAmorti = nullptr;
    QList<QLabel*> lblTextoClave;
    QList<QLineEdit*> txtSN;
    CasillaTres* checkEspecial[2] = {};
    QGroupBox* frameEspecial[2] = {};
    // The rule groups of each side (0 debit, 1 credit) in the order of the fields; the
    // id of an option is its index.
    QButtonGroup* opb[2][6] = {};
    QGroupBox* frameGrupo[2][6] = {};
    // Kind menus of levels 3 and 4.
    QMenu* mnuActPas[5] = {};
    QMenu* mnuTerBan[5] = {};

    // Captions of the twenty keys of the title on screen.
    void Rellena_lblTextoClave();
    // The title as the screen holds it.
    TituloEnPantalla enPantalla() const;
    // The letters chosen on one side, empty where no option is.
    QString letrasLado(int lado) const;

protected:
    FichaTabla ficha() const override;
    QWidget* cajaDeCampo(const QString& campo) const override;
    QString rotuloCampo(const QString& campo) const override;
    QVariantList valoresAGrabar() const override { return {}; }
    void muestraValores(const std::optional<QVariantList>&) override { }
    void buscaCodigo(int i) override;
    bool DatosCorrectos() override;
    ResultadoGraba graba() override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    void enterEnValor(QWidget* caja) override;
    void enterEnCodigo(int i) override;
    void busca(const QString& objetivo) override;
    QString objetivoDeValor(QWidget* caja) const override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;
    void entraCodigo(int i) override;
    void entraValor(QWidget* caja) override;
    bool teclaPrevia(QWidget* caja, QKeyEvent* k) override;
    void alEditar(bool nuevo) override;
    void cargaTitulo(bool nuevo);
    QWidget* focoUndo() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construyeNiveles(QWidget* tab0, int ancho);
    void construyeExtras(QWidget* tab0, int ancho);
    void construyeClaves(QWidget* tab1, int ancho);
    void construyeOperativa(QWidget* tab2, int ancho);
    int nivel() const;
    void vaciaFila(int n);
    void ponPestana(int i, bool conClick);
    void sstDatos_Click();
    void CargaOperatiDelTipo();
    void rellenaGrupo(int regla, int lado, const QVariant& valor);
    void RellenaLado(int lado, const std::optional<QVariantList>& reglas);
    std::optional<QVariantList> reglasDelTitulo();
    void QuitaEspecial(int lado);
    void checkEspecial_Click(int lado);
    void RefrescaOperativa();
    void casilla_Click(CasillaTres* c);
    void siguienteDeCasilla(CasillaTres* c);
    void buscaUltSubCta();
    void cmdAnula_Propio();
    void cmdUndo_Propio();
    void avanza(QWidget* w);

    std::optional<QVariantList> RsOperati;
    bool m_pestanaCallada = false;
    // The title as loaded when its edit began: what its save compares with.
    std::optional<TituloCargado> m_cargado;
};

} // namespace velmor
