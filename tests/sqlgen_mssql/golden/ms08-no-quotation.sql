/*
Created: 9 Dec 2025
Modified: 10 Dec 2025
Project: Shop
Author: Modeller
Database: SQL Server 2008
*/



-- Create XML schema collections section -------------------------------------------------

CREATE XML SCHEMA COLLECTION dbo.OrderSchema AS
N'<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema"><xsd:element name="note" type="xsd:string" fixed="it''s"/></xsd:schema>'
go

-- Create assemblies section -------------------------------------------------

CREATE ASSEMBLY [Geo'Lib]
 AUTHORIZATION dbo
 FROM 'C:\lib\geo.dll'
 WITH PERMISSION_SET = SAFE
go

-- Create fulltext catalogs section -------------------------------------------------

CREATE FULLTEXT CATALOG ShopCatalog
 WITH ACCENT_SENSITIVITY = OFF
 AS DEFAULT
 AUTHORIZATION dbo
go

-- Create partition functions section -------------------------------------------------

CREATE PARTITION FUNCTION PF_Year ( int )
 AS RANGE RIGHT
 FOR VALUES ( 2020, 2021, 2022 )
go

-- Create partition schemes section -------------------------------------------------

CREATE PARTITION SCHEME PS_Year
 AS PARTITION PF_Year
 ALL TO ( [PRIMARY] )
go

-- Create defaults section -------------------------------------------------

CREATE DEFAULT dbo.DF_Zero AS 0
go

-- Create rules section -------------------------------------------------

CREATE RULE dbo.R_Positive AS @value >= 0
go

-- Create user-defined types section -------------------------------------------------

CREATE TYPE dbo.Point
EXTERNAL NAME [Geo'Lib].[Geo.Point]
go

CREATE TYPE dbo.OrderLines AS TABLE
(
  Position smallint NOT NULL,
  Amount decimal(12, 2)
)
go

-- Create alias data types section -------------------------------------------------

CREATE TYPE sales.Quantity FROM Int NOT NULL
go
EXEC sp_bindefault 'dbo.DF_Zero', 'sales.Quantity'
go
EXEC sp_bindrule 'dbo.R_Positive', 'sales.Quantity'
go

EXEC sp_addextendedproperty 'MS_Description', 'Counts of items', 'SCHEMA', 'sales', 'TYPE', 'Quantity', NULL, NULL
go

-- Create tables section -------------------------------------------------

-- Table sales.Customer

CREATE TABLE sales.Customer
(
 CustomerId Int IDENTITY(100,1) NOT NULL,
 Name Nvarchar(100) COLLATE Latin1_General_CI_AS NOT NULL,
 Created Datetime CONSTRAINT DF_Customer_Created DEFAULT getdate() NOT NULL,
 Code Char(10) NULL,
 Label AS (Name + N' ' + Code),
 NameLength AS len(Name) PERSISTED NOT NULL,
 RowId Uniqueidentifier DEFAULT newid() ROWGUIDCOL NOT NULL,
  CONSTRAINT CK_Customer_Code CHECK (len(Code) = 10)
)
WITH (DATA_COMPRESSION = ROW)
go
EXEC sp_bindrule 'dbo.R_Positive', 'sales.Customer.Code'
go


EXEC sp_addextendedproperty 'MS_Description', 'People who buy; it''s the customer''s record', 'SCHEMA', 'sales', 'TABLE', 'Customer', NULL, NULL
go
EXEC sp_addextendedproperty 'MS_Description', 'Full name', 'SCHEMA', 'sales', 'TABLE', 'Customer', 'COLUMN', 'Name'
go

-- Create indexes for table sales.Customer

CREATE INDEX IX_Customer_Created ON sales.Customer (Created DESC)
 INCLUDE (Name)
 WHERE Created > '20000101'
 WITH (ALLOW_PAGE_LOCKS = OFF,
DATA_COMPRESSION = PAGE)
go

-- Add keys for table sales.Customer

ALTER TABLE sales.Customer ADD CONSTRAINT PK_Customer PRIMARY KEY (CustomerId)
go

ALTER TABLE sales.Customer ADD CONSTRAINT AK_Customer_Code UNIQUE (Code)
 WITH (PAD_INDEX = ON, FILLFACTOR = 90, IGNORE_DUP_KEY = ON,
STATISTICS_NORECOMPUTE = ON)
go
EXEC sp_addextendedproperty 'MS_Description', 'Codes are unique', 'SCHEMA', 'sales', 'TABLE', 'Customer', 'CONSTRAINT', 'AK_Customer_Code'
go

-- Create fulltext index for table sales.Customer

CREATE FULLTEXT INDEX ON sales.Customer
  (Name)
  KEY INDEX PK_Customer
  WITH CHANGE_TRACKING = OFF, NO POPULATION,
       STOPLIST = SYSTEM
go

-- Create triggers for table sales.Customer

CREATE TRIGGER sales.TR_Customer_Audit
  ON sales.Customer
  AFTER INSERT, UPDATE
  NOT FOR REPLICATION
AS
BEGIN
  SET NOCOUNT ON
END
go

-- Table dbo.Order

CREATE TABLE dbo.[Order]
(
 OrderId Bigint IDENTITY NOT FOR REPLICATION NOT NULL,
 Document Xml NULL,
 Amount Decimal(12,2) DEFAULT 0 NULL
        CONSTRAINT CK_Order_Amount CHECK (Amount >= 0),
 CustomerId Int NULL
)
go

-- Create indexes for table dbo.Order

CREATE PRIMARY XML INDEX XML_Order_Document ON dbo.[Order] (Document)
go

CREATE CLUSTERED INDEX IX_Order_Amount ON dbo.[Order] (Amount)
go

-- Add keys for table dbo.Order

ALTER TABLE dbo.[Order] ADD CONSTRAINT PK_Order PRIMARY KEY NONCLUSTERED (OrderId)
 WITH (ALLOW_ROW_LOCKS = OFF)
go

-- Create triggers for table dbo.Order

CREATE TRIGGER dbo.TR_Order_Guard
  ON dbo.[Order]
  WITH ENCRYPTION, EXECUTE AS 'O''Brien'
  INSTEAD OF DELETE
  AS
  RAISERROR ('Orders are not deleted', 16, 1)
go

-- Table dbo.OrderLine

CREATE TABLE dbo.OrderLine
(
 Position Smallint NOT NULL,
 OrderId Bigint NULL
)
go

-- Add keys for table dbo.OrderLine

ALTER TABLE dbo.OrderLine ADD CONSTRAINT PK_OrderLine PRIMARY KEY (Position)
go

-- Table dbo.Store

CREATE TABLE dbo.Store
(
 StoreId Int NOT NULL,
 Location Geography NULL
)
go

-- Add primary key for table dbo.Store

ALTER TABLE dbo.Store ADD CONSTRAINT PK_Store PRIMARY KEY (StoreId)
go

-- Create indexes for table dbo.Store

CREATE SPATIAL INDEX SIX_Store_Location ON dbo.Store (Location)
 WITH (GRIDS = (MEDIUM, MEDIUM, MEDIUM, HIGH),
CELLS_PER_OBJECT = 64)
go

-- Table dbo.Scan

CREATE TABLE dbo.Scan
(
 ScanId Int NOT NULL,
 RowId Uniqueidentifier ROWGUIDCOL NOT NULL,
 Content Varbinary(max) FILESTREAM NULL,
 CONSTRAINT AK_Scan_RowId UNIQUE (RowId)
)
go

-- Add keys for table dbo.Scan

ALTER TABLE dbo.Scan ADD CONSTRAINT PK_Scan PRIMARY KEY (ScanId)
go

-- Create procedures section -------------------------------------------------

CREATE PROCEDURE dbo.PlaceOrder
  @CustomerId int,
  @Amount decimal(12, 2)
 WITH RECOMPILE, EXECUTE AS OWNER
AS
INSERT INTO dbo.[Order] (Amount) VALUES (@Amount)
go

EXEC sp_addextendedproperty 'MS_Description', 'Places an order', 'SCHEMA', 'dbo', 'PROCEDURE', 'PlaceOrder', NULL, NULL
go

CREATE PROCEDURE sales.Cleanup
AS
DELETE FROM sales.Customer WHERE Code IS NULL
go

CREATE PROCEDURE dbo.ImportShapes
@path nvarchar(260)
AS EXTERNAL NAME [Geo'Lib].[Geo.Procedures].Import
go

-- Create functions section -------------------------------------------------

CREATE FUNCTION sales.OrderCount (@CustomerId int)
RETURNS int
 WITH SCHEMABINDING, RETURNS NULL ON NULL INPUT
AS
BEGIN
  RETURN 0
END
go

CREATE FUNCTION dbo.LargeOrders (@Minimum decimal(12, 2))
RETURNS TABLE
AS
RETURN (SELECT OrderId FROM dbo.[Order] WHERE Amount >= @Minimum)
go

CREATE FUNCTION dbo.Distance (@a float, @b float)
RETURNS float
AS EXTERNAL NAME [Geo'Lib].[Geo.Functions].Distance
go

CREATE FUNCTION dbo.Shapes (@kind int)
RETURNS TABLE (Id int, Area float)
ORDER (Id ASC)
AS EXTERNAL NAME [Geo'Lib].[Geo.Functions].Shapes
go

-- Create views section -------------------------------------------------

CREATE VIEW sales.RecentCustomer (CustomerId, Name)
  WITH SCHEMABINDING
 AS
  SELECT CustomerId, Name FROM sales.Customer WHERE Created > '20200101'
  WITH CHECK OPTION
go

EXEC sp_addextendedproperty 'MS_Description', 'Customers since 2020', 'SCHEMA', 'sales', 'VIEW', 'RecentCustomer', NULL, NULL
go

CREATE TRIGGER sales.TR_RecentCustomer
  ON sales.RecentCustomer
  INSTEAD OF INSERT
  AS
BEGIN
  RETURN
END
go

CREATE VIEW sales.CustomerOrders AS
SELECT TOP (10) C.Name, O.Amount AS Total
FROM sales.Customer C, dbo.[Order] O
WHERE C.CustomerId = O.CustomerId
go

EXEC sp_addextendedproperty 'MS_Description', 'Orders with their buyer''s name', 'SCHEMA', 'sales', 'VIEW', 'CustomerOrders', NULL, NULL
go

CREATE VIEW dbo.OrderTotal
  WITH ENCRYPTION, VIEW_METADATA
  AS SELECT OrderId, Amount FROM dbo.[Order]
go

-- Create synonyms section -------------------------------------------------

CREATE SYNONYM dbo.Buyer FOR sales.Customer
go

          -- the warehouse database is linked

CREATE SYNONYM dbo.RemoteStock FOR Warehouse.dbo.Stock
go

-- Create relationships section ------------------------------------------------- 

ALTER TABLE dbo.[Order] ADD CONSTRAINT FK_Order_Customer FOREIGN KEY (CustomerId) REFERENCES sales.Customer (CustomerId) ON UPDATE NO ACTION ON DELETE CASCADE
go

EXEC sp_addextendedproperty 'MS_Description', 'Each order''s customer', 'SCHEMA', 'dbo', 'TABLE', 'Order', 'CONSTRAINT', 'FK_Order_Customer'
go

ALTER TABLE dbo.OrderLine ADD CONSTRAINT FK_OrderLine_Order FOREIGN KEY (OrderId) REFERENCES dbo.[Order] (OrderId) ON DELETE SET NULL NOT FOR REPLICATION
go
ALTER TABLE dbo.OrderLine NOCHECK CONSTRAINT FK_OrderLine_Order
go

-- Create roles section -------------------------------------------------

CREATE ROLE Clerk
go
CREATE ROLE Manager
go

-- Grant permissions section -------------------------------------------------

sp_addrolemember Clerk, Ann
go
sp_addrolemember Clerk, Manager
go

GRANT SELECT ON sales.Customer TO Clerk
go
GRANT INSERT ON sales.Customer TO Clerk
go
GRANT UPDATE(Name) ON sales.Customer TO Ann
go
DENY DELETE ON dbo.[Order] TO Ann CASCADE
go
GRANT EXECUTE ON dbo.PlaceOrder TO Clerk WITH GRANT OPTION AS Manager
go
GRANT SELECT ON SCHEMA::sales TO Manager
go
GRANT CONTROL ON ROLE::Clerk TO Manager
go

-- after the model
