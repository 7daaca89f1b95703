#pragma once
// "Confección Asientos por Recibos Devueltos por Banco": the entry template, the day
// and the bank's returns file; the file read into the review grid; the posting.

#include "core/FunFlexGrid.h"
#include "layouts/VentanaImpresion.h"
#include "receipts/FunRboDvBanco.h"

class QComboBox;
class QListWidget;

namespace velmor
{

class frmRboDvBanco : public VentanaImpresion
{
    Q_OBJECT
public:
    explicit frmRboDvBanco(QWidget* parent = nullptr);

    QFrame* frameInicial = nullptr;
    QLineEdit* txtCdAs = nullptr;
    QLabel* lblTxCdAs = nullptr;
    QLineEdit* txtFeDoc = nullptr;
    QLabel* lblFileDisco = nullptr;
    QPushButton* cmdCambiaFile = nullptr;
    // The file chooser, in the place of frameInicial while it is shown.
    QFrame* frameBuscaFile = nullptr;
    QComboBox* DriveList = nullptr;
    QListWidget* DirList = nullptr;
    QListWidget* FileList = nullptr;
    // The folder of DirList, Windows-style ("A:\\DEVOL").
    QString CarpetaDirList() const { return m_carpeta; }
    QPushButton* cmdSigue = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdOrden = nullptr;
    QFrame* sspFlex = nullptr;
    QTableWidget* Flex1 = nullptr;

    QString EstadoPantalla() const { return m_modo; }
    void PonEstadoPantalla(const QString& estado) { preparaModo(estado); }
    // The file named (the chooser's choice).
    void PonFichero(const QString& fichero);
    // The check and the reading; true when the grid holds the file.
    bool sigue();
    // The posting; true when it was made (the window then closes).
    bool graba();
    // The order by the current column.
    void ordena();
    QList<FilaDevolucion> filas() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void preparaModo(const QString& estado) override;
    void busca() override;

private:
    void construye();
    // The entry code taking the focus: its search, its text kept and selected, and its
    // template checked when asked.
    void entraCdAs(bool compruebaPlantilla);
    void cambioCdAs();
    void eligeFichero();
    // The chooser's drive, folder and file, as the lists' changes and clicks.
    void cambiaUnidad();
    void ponCarpeta(const QString& carpeta);
    void cambiaCarpeta();
    void eligeDeLista();
    void deshace();
    void rellena(const QList<FilaDevolucion>& f);
    void pintaFila(int fila);

    ArrayDtsCol m_dtsCol;
    QString m_carpeta;
};

} // namespace velmor
