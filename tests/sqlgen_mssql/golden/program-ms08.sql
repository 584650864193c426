/*
Created: -
Modified: -
Model: Shop
Database: SQL Server 2008
*/



-- Create tables section -------------------------------------------------

-- Table Customer

CREATE TABLE [Customer]
(
 [CustomerId] Int NOT NULL,
 [Name] Varchar(50) DEFAULT N'nobody' NULL
)
go

-- Table Order

CREATE TABLE [Order]
(
 [OrderId] Int NULL,
 [Placed] Datetime DEFAULT getdate() NULL
)
go





