#pragma once
// The 2008 chart conversion window: the chart workbook chosen from the mapped drives,
// read into the grid and checked line by line; its save run rebuilds the company's
// ledger titles and Transforma. ResDeCon tells the caller whether it did.

#include "accounting/FunPlan08.h"
#include "core/FunFlexGrid.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace velmor
{

struct ContextoListado;

// The error list: the work table of the faulty lines in the scratch base, its listing
// context and the listing window over it.
QString TablaErroresPlan08();
bool CreaComodoErrores();
bool RellenaComodoErrores(const LineasPlan08& lineas);
ContextoListado ContextoErroresPlan08();
void ConfeccionaListadoErrores(const LineasPlan08& lineas, QWidget* parent = nullptr);

// Installs the window as the conversion CreaTablaTitulo opens.
void InstalaPlan08();

class Plan08_GnTitulosTransforma : public QDialog
{
    Q_OBJECT
public:
    explicit Plan08_GnTitulosTransforma(QWidget* parent = nullptr);
    ~Plan08_GnTitulosTransforma() override;

    int ResDeCon = -1;
    void GnArrayFlexDelForm(ArrayDtsCol& a, const QString& getPut) const;

    QComboBox* QueDisco = nullptr;
    QListWidget* QuePath = nullptr;
    QListWidget* QueFiles = nullptr;
    QLineEdit* txtNdLins = nullptr;
    QLineEdit* txtDtsTit[5] = {};
    QLabel* lblNameExcel = nullptr;
    QLabel* lblNormas = nullptr;
    QFrame* sspSelExcel = nullptr;
    QFrame* FrameImpExcel = nullptr;
    QTableWidget* Flex1 = nullptr;
    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdUndo = nullptr;
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdGraba = nullptr;

    // The folder the lists show, in its drive form ("D:\Velmor.Win\").
    QString carpeta() const { return m_carpeta; }
    void vaACarpeta(const QString& carpetaWindows);
    void eligeFichero(const QString& nombre);
    const LineasPlan08& lineas() const { return m_lineas; }
    // The grid position of a program column.
    int pos(int colPgm) const { return m_pos[colPgm]; }

    void cmdSigue_Click();
    void cmdUndo_Click();
    void cmdGraba_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void primeraActivacion();
    void evaluaEleccion();
    void normas(const QString& texto);
    void altosDeEtiquetas(int nombre, int normas);
    // The drive chosen: in the help line, and the folder list at its root.
    void cambiaUnidad();
    // The drive chosen, in the help line.
    void normasUnidad();
    QLineEdit* campo(int i) const { return i == 0 ? txtNdLins : txtDtsTit[i - 1]; }
    void entraCampo(int i);
    bool teclaCampo(int i, const QKeyEvent* k);
    void pintaGrid(int fila);
    void sigueGrid(int fila);
    AnchosPlan08 anchos() const;
    ParametrosPlan08 parametros() const;

    ArrayDtsCol m_arr;
    int m_pos[cpNumColumnas] = {};
    LineasPlan08 m_lineas;
    QString m_carpeta;
    bool m_cargaBien = false;
    bool m_primera = true;
    int m_valores[5] = {};
    QString m_alEntrar[6];
    int m_altoNombre = 0;
    int m_altoNormas = 0;
};

} // namespace velmor
