#pragma once
// The print format of one report variant: printer and page, the fonts of the eight
// line classes and the columns.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmor
{

struct ClaseLineaInforme;

// A text button of the listing windows: named, with its tip, never the default button.
QPushButton* BotonListado(const QString& nombre, const QString& texto, const QString& tip, QWidget* padre);

class YfkIFDefPrinterADO : public QDialog
{
    Q_OBJECT
public:
    // Load for CodInformeListado, ImpresoraListado, OrientacionElegida and the heading
    // in TxCabeceraListado.
    explicit YfkIFDefPrinterADO(QWidget* parent = nullptr);
    ~YfkIFDefPrinterADO() override;

    QLabel* QUE1 = nullptr;
    QLabel* QUE2 = nullptr;
    QPushButton* QTipoImpres = nullptr;
    QLabel* Orientacion = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLabel* maxlargo = nullptr;
    QLineEdit* TEXT1 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label6 = nullptr;
    QTableWidget* Flex1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTableWidget* RejaFL = nullptr;
    QPushButton* Objeto = nullptr;
    QPushButton* VerDefCol = nullptr;
    QPushButton* Borrado = nullptr;
    QPushButton* Salir = nullptr;
    QPushButton* GrabaConfi = nullptr;

    bool ConfiguracionGrabada = false;
    bool ColumnasCargadas = false;

    void eligeImpresora();
    void editaClase(int clase);
    void borraClase();
    void verColumnas();
    void ponAnchosColumnas();
    void colocaObjeto(bool conFila);
    void marcaNoImpresa();
    void mueveFila(int desde, int hasta);
    bool graba();
    void salir();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void traeMaestro();
    void ponClase(int clase, const ClaseLineaInforme& k);
    ClaseLineaInforme claseDeRejilla(int clase) const;
    void calculaMaxLargo();
    // Grey when the length is 0; an empty length counts as 0 only when vacioEsCero.
    void sombreaFila(int fila, bool todas, bool vacioEsCero);
    QString m_codigo;
    int m_ancho = 80;
    int m_filaPulsada = -1;
    bool m_mostrada = false;
};

} // namespace velmor
