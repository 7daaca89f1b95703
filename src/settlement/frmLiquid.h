#pragma once
// "Confección Liquidaciones": property, type, receipt concept and date; Continue
// checks them and shows the pre-settled lines in a read-only grid, Save stores the
// settlement and opens its print window.

#include "core/FunFlexGrid.h"
#include "settlement/BaseVentanaLiq.h"
#include "settlement/FunLiquid.h"

#include <functional>

class QGroupBox;
class QTableWidget;

namespace velmor
{

class frmLiquid : public BaseVentanaLiq
{
    Q_OBJECT
public:
    explicit frmLiquid(QWidget* parent = nullptr);

    QGroupBox* sspDatos = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLineEdit* txtTipLiq = nullptr;
    QLineEdit* txtTxCo = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLabel* lblTxFin = nullptr;
    QLabel* lblNdCols = nullptr;
    QLabel* lblTipLiq = nullptr;
    QLabel* lblNdLiq = nullptr;
    QTableWidget* Flex1 = nullptr;

    // "P" entry, "G" grid; any other letter is only kept.
    void PonModoLiquid(const QString& modo);
    QString modo() const { return m_modo; }
    // Continue: true when the grid was filled.
    bool sigue();
    // Save: the checks, the permission and the storing; true when stored.
    bool graba();
    const QList<LineaLiquid>& lineas() const { return m_lineas; }

protected:
    void alPrimeraActivacion() override;
    void guardaAlCerrar() override;
    void entra(QLineEdit* c) override;
    void busca() override;
    bool teclaCampo(QLineEdit* c, QKeyEvent* k) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void cambioFinca();
    void cambioTipo();
    bool RellenaFlex();
    void AvanzaCeldaFlex();
    void deshaz();

    QString m_modo;
    ArrayDtsCol m_dtsColFlex1;
    QList<LineaLiquid> m_lineas;
    bool m_quitaAnterior = false;
    QString m_ndLiq; // the header whose lines the grid shows
    qint64 m_revLiq = 0; // the property's revision as Continue read it
};

// The default layout of the grid "FlexLiquid", version "002"; "P" stores it, any
// other mode takes the stored one of the same version.
void GnArrayFlexLiquid(ArrayDtsCol& a, const QString& modo);

// Opens the settlement print window for a stored settlement once the user may run
// it; the program installs it with its windows, and without it nothing opens.
using LanzadorImpreLiquid = std::function<void(const QString& cdFin, const QString& tipo, const QString& fecha)>;
LanzadorImpreLiquid PonLanzadorImpreLiquid(LanzadorImpreLiquid l);
void LanzaImpreLiquid(const QString& cdFin, const QString& tipo, const QString& fecha);

} // namespace velmor
